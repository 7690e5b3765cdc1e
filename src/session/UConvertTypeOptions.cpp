/*
 * Holds which conversion a session performs: a convert type name plus source, destination and
 * source store types, kept in four keys of an INI section. Options come from a name split at "To",
 * or from a session file whose section is found first; Copy fills missing types from the name. The
 * multiplicity tests and StripSet look for the word "Set" in the type texts, and the session
 * factory uses them to choose which options objects to build.
 */
#include "session/UConvertTypeOptions.h"

#include "base/UIniFile.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"

namespace {
const QString KeyConvertType = QStringLiteral("ConvertType");
const QString KeySourceType = QStringLiteral("SourceType");
const QString KeyDestType = QStringLiteral("DestType");
const QString KeySourceStoreType = QStringLiteral("SourceStoreType");
const QString SetWord = QStringLiteral("Set");
}  // namespace

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromName(
    const QString& convertType) {
    auto options = std::make_unique<TConvertTypeOptions>();
    options->ConvertType = convertType;
    // Example: "TxtSetToTable" gives source "TxtSet" and destination "Table".
    options->SourceType = TextBefore(convertType, QStringLiteral("To"));
    options->DestType = TextAfter(convertType, QStringLiteral("To"));
    return options;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromFile(const QString& fileName) {
    const QString section = DetectSessionSection(fileName);
    // Returns null rather than raising, so the caller can fall back to the file's extension.
    if (section.isEmpty()) return nullptr;
    auto options = std::make_unique<TConvertTypeOptions>();
    options->LoadFromIni(fileName, section);
    // Both types are required, while an empty convert type alone is accepted and rebuilt below.
    if (options->SourceType.isEmpty() || options->DestType.isEmpty()) return nullptr;
    // A file that names its types but not its convert type is of the type they make.
    if (options->ConvertType.isEmpty())
        options->ConvertType = options->SourceType + QStringLiteral("To") + options->DestType;
    return options;
}

// Example: a copy of "TxtToTable" with empty types gets "Txt" and "Table"; a type that is already
// set is kept even if it differs from the name.
std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::Copy() const {
    auto copy = std::make_unique<TConvertTypeOptions>(*this);
    if (copy->SourceType.isEmpty() || copy->DestType.isEmpty()) {
        auto named = CreateFromName(ConvertType);
        if (copy->SourceType.isEmpty()) copy->SourceType = named->SourceType;
        if (copy->DestType.isEmpty()) copy->DestType = named->DestType;
    }
    return copy;
}

void TConvertTypeOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    // All four keys are written, empty ones included, so a later load reads back exactly these
    // values.
    ini.WriteString(section, KeyConvertType, ConvertType);
    ini.WriteString(section, KeySourceType, SourceType);
    ini.WriteString(section, KeyDestType, DestType);
    ini.WriteString(section, KeySourceStoreType, SourceStoreType);
}

void TConvertTypeOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TMyIniFile ini(fileName);
    // A missing key reads as empty, which CreateFromFile treats as a section with no convert type.
    ConvertType = ini.ReadString(section, KeyConvertType, QString());
    SourceType = ini.ReadString(section, KeySourceType, QString());
    DestType = ini.ReadString(section, KeyDestType, QString());
    SourceStoreType = ini.ReadString(section, KeySourceStoreType, QString());
}

// All four fields must match, and a model of another class never matches.
bool TConvertTypeOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TConvertTypeOptions*>(other);
    return o && ConvertType == o->ConvertType && SourceType == o->SourceType &&
           DestType == o->DestType && SourceStoreType == o->SourceStoreType;
}

QString TConvertTypeOptions::GetDescription() {
    return QStringLiteral("ConvertType: ") + ConvertType + QStringLiteral(", SourceType: ") +
           SourceType + QStringLiteral(", DestType: ") + DestType +
           QStringLiteral(", SourceStoreType: ") + SourceStoreType;
}

// Example: "Txt" to "Table" is 1:1, "TxtSet" to "Table" is N:1, and a destination containing "Set"
// is neither.
bool TConvertTypeOptions::Is1To1() const {
    return !SourceType.contains(SetWord) && !DestType.contains(SetWord);
}

bool TConvertTypeOptions::IsNTo1() const {
    return SourceType.contains(SetWord) && !DestType.contains(SetWord);
}

QString TConvertTypeOptions::StripSet(const QString& typeText) {
    return TextBefore(typeText, SetWord);
}

// The match is exact, so "TxtSet" and any other text give "files".
QString TConvertTypeOptions::GetItemNoun(const QString& setType) {
    if (setType == QLatin1String("TableSet")) return QStringLiteral("tables");
    if (setType == QLatin1String("MongoCollectionSet")) return QStringLiteral("collections");
    return QStringLiteral("files");
}
