/*
 * Keeps the options of a database table destination and turns them into a prepared table structure
 * and a data writer. Loading goes schema options, then table options, then the field map
 * ("DestFields", or the older "Fields"). AfterLoad then fills the table structure from the
 * database and applies the field map. CreateWriters makes a database writer (only when there is a
 * convert factory) and an SQL file writer. PrepareDataWriter hands the converter the SQL writer
 * when the table options ask for an SQL file, else the database writer; UseDatabase swaps the
 * factories and remakes both writers.
 */
#include "session/UTableDestOptions.h"

#include <QDir>
#include <QFileInfo>

#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/UListEscape.h"
#include "base/UMyIniFile.h"
#include "base/URttiUtil.h"
#include "base/UStrUtils.h"
#include "db/UDBDictionary.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "db/UDestSchemaOptions.h"
#include "db/UDestTableOptions.h"
#include "db/UTableDateFormatMatcher.h"
#include "db/UTableStruct.h"
#include "db/UUniDBWriter.h"
#include "session/URunKeys.h"
#include "text/UFileReader.h"
#include "text/USqlWriter.h"

namespace {
const QString CrLf = QStringLiteral("\r\n");

// The path with links and "." / ".." resolved; a file that does not exist yet by its
// folder's canonical path.
QString CanonicalPath(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    // When the folder is missing too, canonicalPath is empty and the path is only cleaned:
    // "out/../a.sql" with no folder "out" gives the working folder plus "/a.sql".
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + u'/' + info.fileName();
}
}  // namespace

QString TTableDestOptions::SqlFileConflict(const QString& sqlFile, const QString& sourceFile,
                                           const QString& logFile) {
    // The trimmed name is both compared and shown in the message; a blank SQL file name means no
    // file, so there is no conflict.
    const QString sql = sqlFile.trimmed();
    if (sql.isEmpty()) return QString();
    const QString target = CanonicalPath(sql);
    // A blank other path never matches, so an unset source or log file is never a conflict.
    auto same = [&](const QString& other) {
        return !other.trimmed().isEmpty() && CanonicalPath(other.trimmed()) == target;
    };
    const QString tail = QStringLiteral(
        "; writing the statements would overwrite it, please "
        "select another file.");
    // The checks run in this order and the first match wins: source file, then its bad file, then
    // log file.
    if (same(sourceFile))
        return QStringLiteral("The SQL file \"") + sql + QStringLiteral("\" is the source file") +
               tail;
    // The bad file name is derived only from a non-blank source name.
    if (!sourceFile.trimmed().isEmpty() && same(TFileReader::BadFileNameOf(sourceFile.trimmed())))
        return QStringLiteral("The SQL file \"") + sql +
               QStringLiteral("\" is the bad file of the source") + tail;
    if (same(logFile))
        return QStringLiteral("The SQL file \"") + sql + QStringLiteral("\" is the log file") +
               tail;
    return QString();
}

TTableDestOptions::TTableDestOptions()
    : TTableDestOptions(Globals().DestDBObjectFactory, Globals().DestDBConvertObjectFactory) {}

// The in-use and the home factory pairs both start as the given ones; UseDatabase falls back to
// the home pair when handed null.
TTableDestOptions::TTableDestOptions(TDBObjectFactory* factory,
                                     TDBConvertObjectFactory* convertFactory)
    : FFactory(factory),
      FConvertFactory(convertFactory),
      FHomeFactory(factory),
      FHomeConvertFactory(convertFactory) {
    // The schema options get the factory's dictionary, or null when there is no factory.
    FSchemaOptions =
        std::make_unique<TDestSchemaOptions>(factory ? factory->GetDictionary() : nullptr);
    FTableOptions = std::make_unique<TDestTableOptions>();
    // The table options keep their own copy of the schema; LoadFromIni and SetSchema copy it over
    // again each time DestSchema changes.
    FTableOptions->Schema = FSchemaOptions->DestSchema;
    FTableStruct = std::make_unique<TDBTableStruct>();
    FTableStruct->SetDBObjectFactory(factory);
    // The matcher is built over the table structure, so the structure must exist first.
    SetDateFormatMatcher(new TTableDateFormatMatcher(FTableStruct.get()));
}

TTableDestOptions::~TTableDestOptions() {
    // Releases the base writers and both own writers before the members are destroyed.
    FreeWriters();
}

void TTableDestOptions::SaveToIni(const QString& fileName, const QString& section) {
    FSchemaOptions->SaveToIni(fileName, section);
    FTableOptions->SaveToIni(fileName, section);
    // The field map is written last, as one value built by FormatDestFields.
    TIniFile(fileName).WriteString(section, QStringLiteral("DestFields"),
                                   FormatDestFields());
}

void TTableDestOptions::LoadFromIni(const QString& fileName, const QString& section) {
    FSchemaOptions->LoadFromIni(fileName, section);
    FTableOptions->LoadFromIni(fileName, section);
    // The schema options own DestSchema, so the loaded value is copied into the table options
    // here.
    FTableOptions->Schema = FSchemaOptions->DestSchema;
    const TMyIniFile ini(fileName);
    QString fields = ini.ReadString(section, QStringLiteral("DestFields"), QString());
    if (fields.isEmpty()) fields = ini.ReadString(section, QStringLiteral("Fields"), QString());
    // When neither key has a value, the current field list is kept rather than cleared.
    if (!fields.isEmpty()) ParseDestFields(fields);
}

QString TTableDestOptions::CheckRunKeys(const QString& fileName, const QString& section) const {
    for (const QStringList& names :
         {QStringList{QStringLiteral("DestTable"), QStringLiteral("Table")},
          QStringList{QStringLiteral("DestFields"), QStringLiteral("Fields")}}) {
        // The table group is checked before the fields group, and the first non-empty answer is
        // returned; "Fields" is the older key that LoadFromIni also falls back to.
        const QString missing = MissingRunKey(fileName, section, names);
        if (!missing.isEmpty()) return missing;
    }
    return QString();
}

// Each part escaped (a "#" in a column name, a null text "a|b" or a line break would cut
// the item), so that every text reads back as it was.
QString TTableDestOptions::FormatDestFields() const {
    QStringList items;
    items.reserve(FieldNames.size());
    // The DB type comes from the table structure; the data format and null text come from the
    // field map.
    for (const QString& name : FieldNames)
        items << JoinEscapedList({name, FTableStruct->DBFieldTypes.Value(name),
                                  DataFormats.Value(name), NullIfs.Value(name)},
                                 u'#');
    return items.join(u'|');
}

void TTableDestOptions::ParseDestFields(const QString& value) {
    // The part separator: "#" wherever the value holds one (not escaped), else the first of
    // ",", "#", "*" that occurs (older files), else "#".
    QChar separator = u'#';
    // Example: "A,DATE,,|B,INT,," holds no "#", so "," separates its parts.
    if (!ContainsUnescaped(value, u'#')) {
        if (value.contains(u','))
            separator = u',';
        else if (value.contains(u'*'))
            separator = u'*';
    }
    // The list is cleared before parsing, so when an item raises, the items before it are already
    // added.
    ClearFields();
    for (const QString& item : SplitEscapedList(value, u'|')) {
        const QStringList parts = SplitAndUnescapeList(item, separator);
        if (parts.size() < 3)
            throw Exception(QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
        TDestItemInfo info;
        info.FieldName = parts.at(0);
        // A 3-part item has no data format, so its third part is the null text. In either form the
        // second part, the DB type, is not read back.
        if (parts.size() == 3) {
            info.NullIf = parts.at(2);
        } else {
            info.DataFormat = parts.at(2);
            info.NullIf = parts.at(3);
        }
        AddFieldAsStored(info);
    }
}

bool TTableDestOptions::SameAs(const TDataConvertModel* other) const {
    // Options of another kind, or null, are never the same; schema options, then table options,
    // then the base are compared.
    auto* o = dynamic_cast<const TTableDestOptions*>(other);
    return o && FSchemaOptions->SameAs(o->FSchemaOptions.get()) &&
           FTableOptions->SameAs(o->FTableOptions.get()) && TDestOptions::SameAs(other);
}

void TTableDestOptions::AfterLoad() {
    TDBTableStruct& table = *FTableStruct;
    // 1.
    table.Clear();
    // 2.
    const QString tableName = FTableOptions->DestTable.trimmed();
    // The structure was cleared first, so with no table name it stays empty instead of keeping the
    // previous table.
    if (tableName.isEmpty()) return;
    // 3.
    table.Schema = FSchemaOptions->DestSchema;
    // Schema, name, write mode and key must all be set before FillStruct reads the table below.
    table.TableName = FTableOptions->DestTable;
    table.WriteMode = FTableOptions->LoadType;
    table.KeyField = FTableOptions->UpdateKey;
    // 4.
    table.FillStruct();
    // 5. The field map, when there is one; else every column in table order.
    if (!FieldNames.isEmpty()) {
        table.SetWriteFieldNames(FieldNames);
        table.DateFormats = DataFormats;
        table.NullTexts = NullIfs;
    }
}

QString TTableDestOptions::GetDescription() {
    // Each list comes one item per line, separated by CR LF, after the base description.
    return TDestOptions::GetDescription() + CrLf + QStringLiteral("Dest Write Field Types:") +
           CrLf + FTableStruct->GetFieldTypesText().join(CrLf) + CrLf +
           QStringLiteral("Dest All Field DB Type:") + CrLf +
           FTableStruct->DBFieldTypes.ToStringList().join(CrLf);
}

void TTableDestOptions::CreateWriters() {
    if (FConvertFactory) {
        // The created writer must be a TDBWriter, or CastOrRaise raises; without a convert factory
        // no database writer is made.
        auto* dbWriter = TRttiUtil::CastOrRaise<TDBWriter>(FConvertFactory->CreateWriter(),
                                                           QStringLiteral("TObject"));
        FDBWriter.reset(dbWriter);
        // Only a TUniDBWriter is given the convert factory's connection.
        if (auto* uniWriter = dynamic_cast<TUniDBWriter*>(dbWriter))
            uniWriter->SetConnection(FConvertFactory->Connection());
    }
    // The SQL writer is made whether or not there is a convert factory.
    FSqlWriter = std::make_unique<TSqlWriter>();
}

void TTableDestOptions::FreeWriters() {
    // Base writers go first; resetting an empty pointer does nothing, so this can run again after
    // the writers are gone.
    TDestOptions::FreeWriters();
    FDBWriter.reset();
    FSqlWriter.reset();
}

void TTableDestOptions::PrepareDataWriter() {
    // SQL output needs both the flag and a file name; a set flag with an empty file name falls
    // through to the database writer.
    if (FTableOptions->SaveToSql && !FTableOptions->SaveToSqlFile.isEmpty()) {
        // FreeWriters may have dropped the SQL writer, so it is made again here.
        if (!FSqlWriter) FSqlWriter = std::make_unique<TSqlWriter>();
        FSqlWriter->SetFileName(FTableOptions->SaveToSqlFile);
        FSqlWriter->SetEncoding(FTableOptions->SqlToSqlEncoding);
        FSqlWriter->SetTableStruct(FTableStruct.get());
        SetDataWriter(FSqlWriter.get());
        return;
    }
    // This raises when CreateWriters had no convert factory and so made no database writer.
    if (!FDBWriter)
        throw Exception(QStringLiteral("TTableDestOptions.PrepareDataWriter: no database writer."));
    FDBWriter->SetTableStruct(FTableStruct.get());
    SetDataWriter(FDBWriter.get());
}

QString TTableDestOptions::GetDestDescription() const {
    // The entry name comes from the home factory's logon, not from the factory UseDatabase
    // switched to; it is empty when there is no home factory or no logon.
    const QString entry = FHomeFactory && FHomeFactory->GetLogon()
                              ? FHomeFactory->GetLogon()->GetEntryName()
                              : QString();
    const QString schema = FSchemaOptions->DestSchema.trimmed();
    // Example: schema "S" and table "T" give "Table: S.T"; a blank schema gives "Table: T".
    return QStringLiteral("DB: ") + entry + QStringLiteral(", Table: ") +
           (schema.isEmpty() ? QString() : schema + u'.') + FTableOptions->DestTable.trimmed();
}

QString TTableDestOptions::GetItemDestName() const {
    return FTableOptions->DestTable.trimmed();
}

void TTableDestOptions::UseDatabase(TDBObjectFactory* factory,
                                    TDBConvertObjectFactory* convertFactory) {
    // A null factory means going back to the home one.
    FFactory = factory ? factory : FHomeFactory;
    FConvertFactory = convertFactory ? convertFactory : FHomeConvertFactory;
    FTableStruct->SetDBObjectFactory(FFactory);
    // The writers keep the connection they were made for: new ones for the new one (the
    // old ones, with what they hold of that connection, go first).
    FreeWriters();
    CreateWriters();
}

void TTableDestOptions::InitFieldsFromSource() {
    // The matcher keeps the format only for the table's date and time columns.
    for (const QString& name : FTableStruct->TableFieldNames)
        AddField({name, QStringLiteral("auto detect"), QString()});
}

QString TTableDestOptions::GetSchema() const {
    return FSchemaOptions->DestSchema;
}

void TTableDestOptions::SetSchema(const QString& schema) {
    FSchemaOptions->DestSchema = schema;
    // Both copies of the schema are set so that the table options stay in step.
    FTableOptions->Schema = schema;
}

QString TTableDestOptions::GetTableName() const {
    return FTableOptions->DestTable;
}

void TTableDestOptions::SetTableName(const QString& table) {
    FTableOptions->DestTable = table;
}

QString TTableDestOptions::GetLoadType() const {
    return FTableOptions->LoadType;
}

void TTableDestOptions::SetLoadType(const QString& loadType) {
    FTableOptions->LoadType = loadType;
}

QString TTableDestOptions::GetUpdateKey() const {
    return FTableOptions->UpdateKey;
}

void TTableDestOptions::SetUpdateKey(const QString& key) {
    FTableOptions->UpdateKey = key;
}

bool TTableDestOptions::GetSaveToSql() const {
    return FTableOptions->SaveToSql;
}

QString TTableDestOptions::GetSqlFile() const {
    return FTableOptions->SaveToSqlFile;
}

QString TTableDestOptions::GetEncoding() const {
    return FTableOptions->SqlToSqlEncoding;
}

const TNameValueList& TTableDestOptions::GetDBFieldTypes() const {
    return FTableStruct->DBFieldTypes;
}

const QStringList& TTableDestOptions::GetTableFieldNames() const {
    return FTableStruct->TableFieldNames;
}
