// The session loader on any bytes, as a one-file session (.ldr), a folder session (.ldm)
// or a file of another name: the convert type from the file or its name, every options
// object loaded, the source's first rows read and the destination table looked up (in a
// SQLite database of the scratch folder, so no server is needed), then the session
// written and loaded again.
// Rules checked: the session written and loaded again is the same session, and writing
// that one gives the same bytes again.
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <memory>

#include "app/UModuleInit.h"
#include "app/UTavrineSessionObjectFactory.h"
#include "base/UDebugHelper.h"
#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/UIniFile.h"
#include "base/ULogger.h"
#include "db/UDBObjectFactory.h"
#include "db/odbc/UUniConnection.h"
#include "fuzz/FuzzSupport.h"
#include "session/UConvertSession.h"
#include "session/UFileSourceOptions.h"
#include "text/UFileLineCountCache.h"

namespace {
TTavrineSessionObjectFactory* Factory() {
    static TTavrineSessionObjectFactory* factory = [] {
        auto* f = new TTavrineSessionObjectFactory();
        // Loading a session adds it to the recent list; not here (a settings file per run).
        for (const char* type : {"TxtToTable", "TxtSetToTable"}) {
            TSessionFileSetting setting = f->GetSessionFileSetting(QLatin1String(type));
            setting.MruListName.clear();
            f->AddSessionFileSetting(QLatin1String(type), setting);
        }
        return f;
    }();
    return factory;
}

// The scratch folder as a session's working folder: the examples' data files and tables.
void PrepareWorkFolder() {
    const QString work = FuzzDir() + QStringLiteral("/work");
    QDir().mkpath(work + QStringLiteral("/incoming/north"));
    auto write = [&](const char* name, const char* text) {
        QFile file(work + u'/' + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0) std::abort();
    };
    write("orders.csv",
          "order_id;order_date;customer;amount;discount;shipped_at\r\n"
          "1001;31/01/2024;\"Berg; Anna\";1.234,50;N/A;2024-02-01 08:30:00\r\n");
    write("prices.csv", "sku\tname\tprice\tvalid_from\nA-100\tDesk lamp\t24.90\t2024-05-01\n");
    write("incoming/2024-03-01.csv",
          "station,read_at,temperature,humidity\nS-01,01/Mar/2024:06:00:00 +0000,3.5,81\n");
    write("incoming/north/2024-03-02.csv",
          "station,read_at,temperature,humidity\nS-03,02/Mar/2024:06:00:00 +0000,-1.5,90\n");
    if (::chdir(QFile::encodeName(work).constData()) != 0) std::abort();

    // The destination: the SQLite kind on a file of the scratch folder.
    auto* db = new TDBObjectFactory(QStringLiteral("Sqlite"));
    TUniConnection* connection = db->GetConnection();
    connection->Database = FuzzDir() + QStringLiteral("/dest.db");
    connection->Connect();
    for (const char* sql :
         {"create table orders (order_id integer not null primary key, order_date date, "
          "customer varchar(60), amount decimal(12,2), discount decimal(5,2), shipped_at "
          "timestamp)",
          "create table readings (station varchar(10) not null, read_at timestamp not null, "
          "temperature decimal(6,2), humidity integer)",
          "create table prices (sku varchar(20) not null primary key, name varchar(60), price "
          "decimal(10,2), valid_from date)"})
        connection->ExecSQL(QLatin1String(sql));
    auto* convert = new TDBConvertObjectFactory();
    convert->SetConnection(connection);
    Globals().DestDBObjectFactory = db;
    Globals().DestDBConvertObjectFactory = convert;
}

// Only files of the working folder: a path that could leave it (absolute, "..", "~") or a
// URL (a download) makes the input one this target does not run.
bool StaysInWorkFolder(const QString& path) {
    TIniFile ini(path);
    for (const QString& section : ini.ReadSections()) {
        for (const char* key : {"SourceFile", "DataFile", "DataFolder", "MoveToFolder"}) {
            const QString value = ini.ReadString(section, QLatin1String(key), QString()).trimmed();
            if (value.startsWith(u'/') || value.startsWith(u'~') ||
                value.contains(QLatin1String("..")))
                return false;
        }
        if (!ini.ReadString(section, QStringLiteral("SourceUrl"), QString()).isEmpty())
            return false;
    }
    return true;
}

QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::unique_ptr<TTaskSession> Load(const QString& path) {
    TFileLineCountCache::Clear();
    return Factory()->LoadSession(path);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    InitTavrineModule();
    // No downloads, and no debug log kept in memory.
    TFileSourceOptions::DownloadHook() = [](const QString&, const QString&) {
        throw Exception(QStringLiteral("no downloads while fuzzing"));
    };
    TLog::GetGlobalLogger()->RemoveAppender(TDebugHelper::DebugLog());
    PrepareWorkFolder();
    Factory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    static const char* const extensions[] = {".ldr", ".ldm", ".txt"};
    const char* ext = extensions[bytes[0] % 3];
    const QString path =
        FuzzWriteFile(QStringLiteral("work/job") + QLatin1String(ext),
                      QByteArray(reinterpret_cast<const char*>(bytes) + 1, qsizetype(size - 1)));
    const QString copy1 = FuzzDir() + QStringLiteral("/work/copy1") + QLatin1String(ext);
    const QString copy2 = FuzzDir() + QStringLiteral("/work/copy2") + QLatin1String(ext);
    QFile::remove(copy1);
    QFile::remove(copy2);
    if (!StaysInWorkFolder(path)) return 0;

    // 1. Loaded as the program loads it.
    std::unique_ptr<TTaskSession> session;
    try {
        session = Load(path);
    } catch (const Exception&) {
        return 0;
    }
    // 2. Written, and loaded again: the same session.
    std::unique_ptr<TTaskSession> again;
    try {
        session->WriteToFile(copy1);
        again = Load(copy1);
    } catch (const Exception& e) {
        FuzzFail("a loaded session, written, does not load again",
                 e.Message() + QStringLiteral("\nwritten:\n") +
                     QString::fromUtf8(Bytes(copy1).toPercentEncoding(" =\r\n[]")));
    }
    FuzzCheck(again->SameAs(session.get()) && session->SameAs(again.get()),
              "a session written and loaded again differs",
              QStringLiteral("written:\n") +
                  QString::fromUtf8(Bytes(copy1).toPercentEncoding(" =\r\n[]")));
    // 3. Written again: the same bytes.
    again->WriteToFile(copy2);
    FuzzCheck(Bytes(copy1) == Bytes(copy2), "a session written twice gives other bytes",
              QString::fromUtf8(Bytes(copy1).toPercentEncoding(" =\r\n[]")) +
                  QStringLiteral("\nthen\n") +
                  QString::fromUtf8(Bytes(copy2).toPercentEncoding(" =\r\n[]")));
    return 0;
}
