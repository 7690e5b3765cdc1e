#pragma once

#include <QString>
#include <memory>

#include "app/UConvertApp.h"

class TDBConvertObjectFactory;
class TDBObjectFactory;
class TUniConnection;

// Link of the application class chain whose source or destination (or both) is a
// database: the DB kinds of the two sides, their DB object factories and their DB
// convert object factories, and the command line that logs on to them.
class TDBConvertApp : public TConvertApp {
public:
    ~TDBConvertApp() override;

    // The instance typed as TDBConvertApp; raises "TDBConvertApp not create." when there is
    // none.
    static TDBConvertApp* DBConvertApp();

    // Empty when that side is not a database.
    QString SourceDBType;
    QString DestDBType;

    // Runs a TDBConvertCmdLineProcessor; its outcome becomes the process exit code.
    bool RunCommandLine() override;
    // The inherited lines, then the server version of each open connection.
    QString GetSystemInfo() override;
    void CreateDBObjects() override;
    void FreeDBObjects() override;
    TLogonOption* GetSourceLogonOption() override;
    TLogonOption* GetDestLogonOption() override;
    // SourceDBType := the DB kind of the text before the first "To" of ConversionName.
    virtual void GetSourceDBType();
    // DestDBType := the DB kind of the text after the first "To" of ConversionName.
    virtual void GetDestDBType();
    virtual bool IsSameDB() { return false; }

    // Replaces a side's DB object factory by one of another kind (the kind a logon names,
    // known only once the arguments or the session file are read) and frees the old one;
    // the current factories, that side's DB convert object factory and the batch file
    // creator follow. Raises (and replaces nothing) when the kind's factory cannot be made.
    TDBObjectFactory* ReplaceDBObjectFactory(TDBObjectFactory* current, const QString& kind);

    // "DB Type: " + kind + CR LF + "Version: " + server version when that side's connection
    // is open; empty otherwise.
    QString GetSourceDBInfo() const;
    QString GetDestDBInfo() const;

    TDBObjectFactory* SourceDBObjectFactory() const { return FSourceDBObjectFactory; }
    TDBObjectFactory* DestDBObjectFactory() const { return FDestDBObjectFactory; }
    TDBConvertObjectFactory* SourceDBConvertObjectFactory() const {
        return FSourceDBConvertObjectFactory.get();
    }
    TDBConvertObjectFactory* DestDBConvertObjectFactory() const {
        return FDestDBConvertObjectFactory.get();
    }

    // The DB kind of an abbreviation in a conversion name: "My" Mysql, "Ora" Oracle, "PG"
    // Postgres, "Sql" MsSql, "Mdb" Access (exact, case-sensitive); any other text is itself.
    static QString DBKindOf(const QString& abbreviation);
    // The version the server of an open connection reports; empty when not connected.
    static QString ServerVersion(TUniConnection* connection);

protected:
    TDBConvertApp();

    // A source abbreviation, "To" and a destination abbreviation ("TxtToDB2").
    virtual QString ConversionName() const = 0;

private:
    static QString DBInfo(TDBObjectFactory* factory);

    // Owned; the destination factory is the source one when IsSameDB.
    TDBObjectFactory* FSourceDBObjectFactory = nullptr;
    TDBObjectFactory* FDestDBObjectFactory = nullptr;
    std::unique_ptr<TDBConvertObjectFactory> FSourceDBConvertObjectFactory;
    std::unique_ptr<TDBConvertObjectFactory> FDestDBConvertObjectFactory;
};
