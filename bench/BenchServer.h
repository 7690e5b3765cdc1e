#pragma once

// The benchmarks' database: the test fixture's PostgreSQL server on a loopback port, which
// the DB2 kind reaches through psqlODBC.

#include <QString>

#include "base/UAppConfig.h"
#include "db/odbc/UUniConnection.h"

// The DB2 kind's connection template for psqlODBC (options may follow it).
inline QString BenchDb2Template() {
    return QStringLiteral(
        "DRIVER={%DRIVER%};SERVER=%HOSTNAME%;PORT=%PORT%;DATABASE=%DATABASE%;UID=%USERNAME%;"
        "PWD=%PASSWORD%");
}

// config.ini's DB2 section pointed at the server through psqlODBC.
inline void PointDb2KindAtBenchServer(const QString& connectionTemplate = BenchDb2Template()) {
    AppConfig().SetValue(QStringLiteral("DB2"), QStringLiteral("OdbcDriver"),
                         QStringLiteral("PostgreSQL Unicode"));
    AppConfig().SetValue(QStringLiteral("DB2"), QStringLiteral("ConnectionTemplate"),
                         connectionTemplate);
}

// The server's logon values on a connection of any kind (not yet connected).
inline void SetBenchServerLogon(TUniConnection& connection, int port) {
    connection.Server = QStringLiteral("127.0.0.1");
    connection.Port = port;
    connection.Database = QStringLiteral("tavrine_test");
    connection.Username = QStringLiteral("tavrine");
    connection.Password = QStringLiteral("tavrine-test-pw");
    connection.SpecificOptions.SetValue(QStringLiteral("Protocol"), QStringLiteral("TCPIP"));
}
