/*
 * Text file source options: a file choice, used only when SetType is "SetType1To1" (one file), and
 * parse options. Both are saved, loaded, compared and checked alongside the inherited file source
 * settings. CreateDataReader makes a TTxtReader, and ConfigDataReader applies these settings to
 * it. For a folder, the current file arrives through SetDataFile, which also points the parse
 * options at it.
 */
#include "session/UTxtSourceOptions.h"

#include <QFileInfo>

#include "session/URunKeys.h"
#include "text/UTxtReader.h"

TTxtSourceOptions::TTxtSourceOptions()
    : FileChoice(std::make_unique<TTxtFileChoiceOptions>()),
      ParseOptions(std::make_unique<TTxtParseOptions>()) {}

TTxtSourceOptions::~TTxtSourceOptions() = default;

void TTxtSourceOptions::CreateDataReader() {
    FReader = new TTxtReader();
    SetDataReader(FReader);
}

void TTxtSourceOptions::ConfigDataReader() {
    // Base settings go on first; the cast expects the reader that CreateDataReader made, so that
    // call must come before this one.
    TFileSourceOptions::ConfigDataReader();
    auto* reader = dynamic_cast<TTxtReader*>(Reader());
    reader->ShowFileNameColumn = ShowFileNameColumn;
    reader->FileNameWithoutExt = FileNameWithoutExt;
    ParseOptions->ApplyTo(reader);
}

QString TTxtSourceOptions::GetFileName() const {
    return IsOneFile() ? FileChoice->FileName : SourceFile;
}

void TTxtSourceOptions::SetDataFile(const QString& path) {
    SourceFile = path;
    // The parse options keep their own file name, so each change of file is copied to them.
    ParseOptions->FileName = path;
}

void TTxtSourceOptions::SetFileName(const QString& path) {
    TFileSourceOptions::SetFileName(path);
    ParseOptions->FileName = path;
}

QString TTxtSourceOptions::GetDataLocation() const {
    if (!IsOneFile()) return SourceFile;
    // For one file, a URL, when one is given, takes the place of the chosen file.
    return SourceUrl.isEmpty() ? FileChoice->FileName : SourceUrl;
}

bool TTxtSourceOptions::UseSelectedNames() const {
    return ParseOptions->HasHeader;
}

void TTxtSourceOptions::SaveToIni(const QString& fileName, const QString& section) {
    TFileSourceOptions::SaveToIni(fileName, section);
    // The file choice is written and read only in one-file mode.
    if (IsOneFile()) FileChoice->SaveToIni(fileName, section);
    ParseOptions->SaveToIni(fileName, section);
}

void TTxtSourceOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TFileSourceOptions::LoadFromIni(fileName, section);
    if (IsOneFile()) FileChoice->LoadFromIni(fileName, section);
    ParseOptions->LoadFromIni(fileName, section);
    // Example: "data/orders.v2.txt" gives SourceName "orders.v2", and the source table name copies
    // it.
    SourceName = QFileInfo(GetFileName()).completeBaseName();
    SourceTableName = SourceName;
}

QString TTxtSourceOptions::CheckRunKeys(const QString& fileName, const QString& section) const {
    QList<QStringList> keys;
    if (IsOneFile())
        keys << QStringList{QStringLiteral("SourceFile"), QStringLiteral("DataFile"),
                            QStringLiteral("SourceUrl")};
    keys << QStringList{QStringLiteral("SourceDelimiter"), QStringLiteral("Delimiter")}
         << QStringList{QStringLiteral("SourceHeader"), QStringLiteral("Header")};
    for (const QStringList& names : keys) {
        const QString missing = MissingRunKey(fileName, section, names);
        if (!missing.isEmpty()) return missing;
    }
    return QString();
}

bool TTxtSourceOptions::SameAs(const TDataConvertModel* other) const {
    const auto* o = dynamic_cast<const TTxtSourceOptions*>(other);
    if (!o) return false;
    // The file choice is compared only in one-file mode.
    if (IsOneFile() && !FileChoice->SameAs(o->FileChoice.get())) return false;
    if (!ParseOptions->SameAs(o->ParseOptions.get())) return false;
    return TFileSourceOptions::SameAs(other);
}
