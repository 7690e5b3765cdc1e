#pragma once

#include <QString>
#include <memory>

#include "base/UObject.h"

class TDataWriter;
class TDateFormatParser;
class TDBDictionary;
class TDBHelper;
class TDBLogon;
class TDBLogonForm;
class TDBLogonOption;
class TUniConnection;

// The long-lived objects of one DB kind (the logon with its connection, the dictionary and
// the SQL executor) and the class operations that create the kind's short-lived ones by
// qualified name "U" + kind + suffix + ".T" + kind + suffix.
class TDBObjectFactory : public TObject {
public:
    explicit TDBObjectFactory(const QString& kind);
    ~TDBObjectFactory() override;

    virtual QString GetKind() const { return FKind; }
    virtual TDBDictionary* GetDictionary() const { return FDictionary.get(); }
    virtual TDBLogon* GetLogon() const { return FLogon.get(); }
    // The SQL executor of the kind's connection once its unit registers a creator (see
    // SetSqlExecutorCreator); null before.
    virtual TObject* GetSqlExecutor() const { return FSqlExecutor.get(); }
    TUniConnection* GetConnection() const;

    // A factory of the same kind with a connection of its own, which takes this one's logon
    // values (server, database, user, password, options; through the same SSH tunnel when
    // this connection goes through one, as it names the tunnel's local port). Work that
    // runs away from the window's thread works on it, so that the window's connection
    // stays free. CreateTwin does not connect yet (ConnectTwin does, on any thread);
    // OpenTwin does both. Both raise when this connection is not open, ConnectTwin the
    // database's error when it cannot connect.
    std::unique_ptr<TDBObjectFactory> CreateTwin() const;
    void ConnectTwin();
    std::unique_ptr<TDBObjectFactory> OpenTwin() const;

    static QString QualifiedClassName(const QString& kind, const QString& suffix);
    // The kind a user names ("DBType" of a logon section, the "dbtype" argument): a
    // registered kind's name or alias, or a provider name that holds one (TDBKinds::Find),
    // letter case ignored, when the kind's classes are registered. An empty text gives
    // `defaultKind`; an unknown kind raises "Unknown DB type: <text> (known: <the registered
    // kinds>)", so that a logon never falls back to another kind.
    static QString ResolveKind(const QString& text, const QString& defaultKind = QString());
    static TUniConnection* CreateConnection(const QString& kind);
    static TDBHelper* CreateDBHelper(const QString& kind);
    static TObject* CreateTableCreator(const QString& kind);
    static TDBLogonForm* CreateLogonForm(const QString& kind);
    static TDBLogonOption* CreateDBLogonOption(const QString& kind);
    static TDBLogon* CreateLogon(const QString& kind);
    static TDBDictionary* CreateDictionary(TUniConnection* connection);
    static TObject* CreateSqlExecutor(TUniConnection* connection);

    // The SQL executor lives in a later unit; it registers how it is made for a connection.
    using TSqlExecutorCreator = TObject* (*)(TUniConnection*);
    static void SetSqlExecutorCreator(TSqlExecutorCreator creator);

private:
    QString FKind;
    std::unique_ptr<TDBLogon> FLogon;
    std::unique_ptr<TDBDictionary> FDictionary;
    std::unique_ptr<TObject> FSqlExecutor;
};

// Creates the data writer of a connection's kind and the date format parser of a kind.
class TDBConvertObjectFactory : public TObject {
public:
    void SetConnection(TUniConnection* connection) { FConnection = connection; }
    TUniConnection* Connection() const { return FConnection; }
    // The kind of the connection's provider.
    QString GetKind() const;
    // The kind's writer ("Writer" suffix), checked against the writer contract; binding it
    // to the connection is the writer's own business (it reads Connection()).
    TDataWriter* CreateWriter() const;
    // "U" + kind + "DateFormatParser.T" + kind + "DateFormatParser".
    static TDateFormatParser* CreateDateFormatParser(const QString& kind);

private:
    TUniConnection* FConnection = nullptr;
};
