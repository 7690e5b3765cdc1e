/*
 * Holds one source's column choice and what was read from that source. ReadSourceInfo opens the
 * kind's reader to get its names and a few sample rows. PrepareConvert checks and completes the
 * choice against those names and builds the table structure. GetDataReader then hands out the
 * reader itself or a column-picking wrapper over it. Indexes are 0-based in memory but 1-based in
 * the session file, and the reader and structure are created on first use.
 */
#include "session/USourceOptions.h"

#include "base/UDataReader.h"
#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/UListEscape.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "db/UTableStruct.h"
#include "text/UPartColumnDataReaderAdapter.h"

namespace {
const QString KeyColumns = QStringLiteral("Columns");
const QString KeySelectedColumnNames = QStringLiteral("SelectedColumnNames");
const QString KeyMapColumns = QStringLiteral("MapColumns");
const QString Bar = QStringLiteral("|");

// Closes the reader when ReadSourceInfo leaves early through an error.
struct TCloseGuard {
    TDataReader* Reader;
    bool Armed = true;
    ~TCloseGuard() {
        if (!Armed) return;
        try {
            Reader->Close();
        } catch (...) {
        }
    }
};
}  // namespace

TSourceOptions::TSourceOptions() = default;
TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::SaveToIni(const QString& fileName, const QString& section) {
    QStringList columns;
    columns.reserve(SelectedIndexes.size());
    // Saved 1-based: the kept choice "0|2" is written as "1|3".
    for (const QString& index : SelectedIndexes) columns << QString::number(index.toLongLong() + 1);
    TIniFile ini(fileName);
    ini.WriteString(section, KeyColumns, columns.join(Bar));
    // Names are escaped: a "|" or a line break in a column name would cut the list.
    ini.WriteString(section, KeySelectedColumnNames,
                    JoinEscapedList(SelectedNames, u'|'));
    ini.WriteBool(section, KeyMapColumns, MapColumns);
}

void TSourceOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TMyIniFile ini(fileName);
    const QString columns = ini.ReadString(section, KeyColumns, QString());
    // A missing or empty Columns key keeps the current choice instead of clearing it.
    if (!columns.isEmpty()) {
        QStringList indexes;
        for (const QString& part : Split(columns, Bar)) {
            bool ok = false;
            const qlonglong number = part.toLongLong(&ok);
            // A non-numeric part fails the whole load, naming the text, the section and the file.
            if (!ok)
                throw Exception(QStringLiteral("Invalid column number \"") + part +
                                QStringLiteral("\" in \"Columns\" of section [") + section +
                                QStringLiteral("] of ") + fileName);
            // Back to 0-based: a saved "3" becomes "2".
            indexes << QString::number(number - 1);
        }
        SelectedIndexes = indexes;
    }
    const QString names = ini.ReadString(section, KeySelectedColumnNames, QString());
    if (!names.isEmpty()) SelectedNames = SplitAndUnescapeList(names, u'|');
    // The current value is the default when the key is absent.
    MapColumns = ini.ReadBool(section, KeyMapColumns, MapColumns);
}

bool TSourceOptions::SameAs(const TDataConvertModel* other) const {
    // Only the column choice and MapColumns are compared; the names and samples read from the
    // source are not.
    auto* o = dynamic_cast<const TSourceOptions*>(other);
    return o && SelectedIndexes == o->SelectedIndexes && SelectedNames == o->SelectedNames &&
           MapColumns == o->MapColumns;
}

void TSourceOptions::AfterLoad() {
    ReadSourceInfo();
}

QString TSourceOptions::GetDescription() {
    return TDataConvertModel::GetDescription() + CRLF + QStringLiteral("Source:") +
           GetDataLocation();
}

void TSourceOptions::CreateSourceTable() {
    SetSourceTable(new TTableStruct());
}

TDataReader* TSourceOptions::Reader() {
    if (!FDataReader) CreateDataReader();
    // A subclass whose CreateDataReader sets no reader gets this error instead of a null pointer.
    if (!FDataReader) throw Exception(ClassName() + QStringLiteral(" created no data reader."));
    return FDataReader.get();
}

TTableStruct* TSourceOptions::SourceTable() {
    if (!FSourceTable) CreateSourceTable();
    return FSourceTable.get();
}

void TSourceOptions::SetDataReader(TDataReader* reader) {
    FDataReader.reset(reader);
}

void TSourceOptions::SetSourceTable(TTableStruct* table) {
    FSourceTable.reset(table);
}

// The chosen columns are kept by position. Each chosen column's name, as it was saved, is
// the check that the file still has that column there (a file without a header names its
// columns by its first row, which tells nothing): a name found elsewhere is told as a
// column that moved. The source's own columns (a file's name) are found by name.
TDataReader* TSourceOptions::GetDataReader() {
    TDataReader* reader = Reader();
    const QStringList indexes = ResolveSelectedIndexes();
    // In order means exactly 0, 1, ..., n-1 over all n source columns: with 3 columns, "0|1|2"
    // returns the bare reader, while "0|2" or "1|0|2" gets the wrapper.
    bool inOrder = indexes.size() == OriginNames.size();
    for (qsizetype i = 0; inOrder && i < indexes.size(); ++i)
        inOrder = indexes.at(i) == QString::number(i);
    if (inOrder || indexes.isEmpty()) return reader;
    // The resolved indexes replace the stored ones, and the wrapper is given the address of a copy
    // held as a member, so the list it reads lives as long as these options.
    SelectedIndexes = indexes;
    FWrapIndexes = SelectedIndexes;
    if (!FColumnAdapter) FColumnAdapter = std::make_unique<TPartColumnDataReaderAdapter>();
    return FColumnAdapter->Wrap(reader, &FWrapIndexes);
}

QStringList TSourceOptions::ResolveSelectedIndexes() const {
    // Each kept index is checked in turn: an own column found by name takes its position, then the
    // index must lie within the source columns, and then, when names are checked, the source's
    // name at that position must be the saved name.
    const bool checkNames = UseSelectedNames();
    const QString location = GetDataLocation();
    QStringList indexes;
    for (qsizetype k = 0; k < SelectedIndexes.size(); ++k) {
        bool ok = false;
        qlonglong index = SelectedIndexes.at(k).toLongLong(&ok);
        const QString name = k < SelectedNames.size() ? SelectedNames.at(k) : QString();
        const bool named = k < SelectedNames.size();
        const int own = named ? OwnColumnIndex(name) : -1;
        if (own >= 0) index = own;
        QString column = QStringLiteral("Column ") + QString::number(index + 1);
        if (named) column += QStringLiteral(" (\"") + name + QStringLiteral("\")");
        if (!ok || index < 0 || index >= OriginNames.size())
            throw Exception(column + QStringLiteral(" chosen in the session is not in ") +
                            location + QStringLiteral(" (it has ") +
                            QString::number(OriginNames.size()) + QStringLiteral(" columns)."));
        // Example: saved index 1 with the name "Price", and the file now has "Qty" there and
        // "Price" at position 3; the error says that Column 2 ("Price") is "Qty" and that the
        // column moved to column 4.
        if (checkNames && named && own < 0 && OriginNames.at(index) != name) {
            const qsizetype now = OriginNames.indexOf(name);
            QString where;
            if (now >= 0)
                where = QStringLiteral(": the column moved, \"") + name +
                        QStringLiteral("\" is column ") + QString::number(now + 1) +
                        QStringLiteral(" there.");
            else
                where = QStringLiteral(", which has no column \"") + name + QStringLiteral("\".");
            throw Exception(column + QStringLiteral(" chosen in the session is \"") +
                            OriginNames.at(index) + QStringLiteral("\" in ") + location + where);
        }
        indexes << QString::number(index);
    }
    return indexes;
}

void TSourceOptions::RefreshStructure() {
    TTableStruct* table = SourceTable();
    table->Clear();
    // The structure's field names and write names are the chosen names, in write order.
    table->TableName = SourceTableName;
    table->TableFieldNames = SelectedNames;
    table->SetWriteFieldNames(SelectedNames);
}

QStringList TSourceOptions::GetSelectedNames() const {
    QStringList names;
    for (const QString& index : SelectedIndexes) {
        const qsizetype i = index.toLongLong();
        if (i >= 0 && i < OriginNames.size()) names << OriginNames.at(i);
    }
    return names;
}

void TSourceOptions::ValidateSelection() {
    if (SelectedIndexes.isEmpty()) return;
    for (const QString& index : SelectedIndexes) {
        // An index past the last source column drops the whole choice, so PrepareConvert then
        // selects every column.
        if (index.toLongLong() >= OriginNames.size()) {
            SelectedIndexes.clear();
            return;
        }
    }
}

void TSourceOptions::ReadSourceInfo() {
    // 1. Forget what an earlier read found.
    OriginNames.clear();
    SampleRows.clear();
    // SourceTable() creates the structure if there is none yet; clearing it keeps anything from an
    // earlier source out until RefreshStructure runs again.
    SourceTable()->Clear();
    // 2. Configure the reader and open it for its first rows.
    PrepareReader();
    TDataReader* reader = Reader();
    reader->OpenFirst(SampleRowCount);
    TCloseGuard guard{reader};
    // 3. Field names.
    const int fieldCount = reader->GetFieldCount();
    for (int i = 0; i < fieldCount; ++i) OriginNames << reader->GetFieldName(i);
    // 4. Up to ten rows of raw values, as far as the reader has them. The record count is
    // not asked: a text file's is counted over the whole file, and the sample needs only
    // its start.
    for (qint64 r = 0; r < SampleRowCount && reader->HasNext(); ++r) {
        if (r > 0) {
            reader->Next();
            if (!reader->HasNext()) break;
        }
        QStringList values;
        values.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            QString value = reader->GetValue(i);
            if (value.size() > SampleValueLength)
                value = QStringView(value).left(SampleValueLength).toString();
            values << value;
        }
        SampleRows << values;
    }
    // 5. Close the reader.
    guard.Armed = false;
    // The guard is disarmed first, so a failing Close here raises its error instead of being
    // swallowed by the guard.
    reader->Close();
}

void TSourceOptions::PrepareConvert() {
    // Order matters: the hook runs, fresh names are read from the source, the choice is checked
    // against them, an empty choice becomes all columns, names are filled in, and only then are
    // the structure and the reader configured.
    BeforePrepare();
    ReadSourceInfo();
    ValidateSelection();
    if (SelectedIndexes.isEmpty()) SelectAllColumns();
    // A session that kept the chosen columns' numbers without their names: the names
    // follow from the numbers.
    if (SelectedNames.isEmpty()) {
        for (const QString& index : SelectedIndexes) {
            const qlonglong i = index.toLongLong();
            // Each kept number must fit the source before names are taken from it, because
            // GetSelectedNames skips an out-of-range index and the names would fall out of step
            // with the indexes.
            if (i < 0 || i >= OriginNames.size())
                throw Exception(QStringLiteral("Column ") + QString::number(i + 1) +
                                QStringLiteral(" chosen in the session is not in ") +
                                GetDataLocation() + QStringLiteral(" (it has ") +
                                QString::number(OriginNames.size()) + QStringLiteral(" columns)."));
        }
        SelectedNames = GetSelectedNames();
    }
    RefreshStructure();
    ConfigDataReader();
}

void TSourceOptions::SelectAllColumns() {
    SelectedIndexes.clear();
    // The indexes 0 to n-1 as texts, with the source's own names in source order.
    for (int i = 0; i < OriginNames.size(); ++i) SelectedIndexes << QString::number(i);
    SelectedNames = OriginNames;
}

bool TSourceOptions::IsAllColumnsSelected() const {
    // True only for exactly "0", "1", ... over every column; a reordered or partial choice gives
    // false.
    if (SelectedIndexes.size() != OriginNames.size()) return false;
    for (qsizetype i = 0; i < SelectedIndexes.size(); ++i)
        if (SelectedIndexes.at(i) != QString::number(i)) return false;
    return true;
}
