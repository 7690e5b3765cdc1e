/*
 * Moves a text source's parse settings between memory, ini sections and a text reader. Delimiter
 * and quote are written as text ("TAB", "WHITESPACE", or the character itself) and read back from
 * their first character. Loading prefers the Source-prefixed keys and falls back to older key
 * names when a value is empty, zero or false. SameAs compares every setting except FileName, and
 * ApplyTo hands the settings to a reader.
 */
#include "text/UTxtParseOptions.h"

#include <QFileInfo>

#include "base/UIniFile.h"
#include "base/UMyIniFile.h"
#include "text/UBlockTextReader.h"
#include "text/UTxtReader.h"

// Only tab and space get names. Any other value goes through QuoteToText, so 0 gives an empty text
// and ',' gives ",".
QString TTxtParseOptions::DelimiterToText(char16_t delimiter) {
    if (delimiter == 9) return QStringLiteral("TAB");
    if (delimiter == 32) return QStringLiteral("WHITESPACE");
    return QuoteToText(delimiter);
}

// Names match only in upper case: "tab" is not a name, so TextToQuote turns it into 't'. An empty
// text gives 0.
char16_t TTxtParseOptions::TextToDelimiter(const QString& text) {
    if (text == QLatin1String("TAB")) return 9;
    if (text == QLatin1String("WHITESPACE")) return 32;
    return TextToQuote(text);
}

// delimiter may be null, which only checks the text. Example: "Tab" gives 9, "|" gives '|', and
// ";;" gives false with delimiter left untouched.
bool TTxtParseOptions::ParseDelimiterText(const QString& text, char16_t* delimiter) {
    char16_t value = 0;
    if (text.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
        value = 9;
    else if (text.compare(QLatin1String("WHITESPACE"), Qt::CaseInsensitive) == 0)
        value = 32;
    else if (text.size() == 1)
        value = text.at(0).unicode();
    else
        return false;
    if (delimiter) *delimiter = value;
    return true;
}

// A quote of 0 (none) is written as an empty value.
QString TTxtParseOptions::QuoteToText(char16_t quote) {
    return quote == 0 ? QString() : QString(QChar(quote));
}

// Only the first unit counts: "''" gives '\''.
char16_t TTxtParseOptions::TextToQuote(const QString& text) {
    return text.isEmpty() ? 0 : text[0].unicode();
}

void TTxtParseOptions::SaveToIni(const QString& fileName, const QString& section) {
    TIniFile ini(fileName);
    // Flags are written as "-1" for true and "0" for false.
    auto flag = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    ini.WriteString(section, QStringLiteral("SourceEncodingName"), EncodingName);
    ini.WriteString(section, QStringLiteral("TxtStartRow"), QString::number(StartRow));
    ini.WriteString(section, QStringLiteral("SourceDelimiter"), DelimiterToText(Delimiter));
    ini.WriteString(section, QStringLiteral("SourceQuotedBy"), QuoteToText(QuoteChar));
    ini.WriteString(section, QStringLiteral("SourceHeader"), flag(HasHeader));
    ini.WriteString(section, QStringLiteral("SourceMultiLine"), flag(MultiLine));
    // FileName is not written here, although LoadFromIni reads it from SourceFile or DataFile.
    ini.WriteInteger(section, QStringLiteral("SourceColumnCount"), ColumnCount);
}

void TTxtParseOptions::LoadFromIni(const QString& fileName, const QString& section) {
    const TMyIniFile ini(QFileInfo(fileName).absoluteFilePath());
    // The older key is read only when the newer one yields an empty text. With an empty default, a
    // missing key and an empty value act alike.
    auto text = [&](const char* key, const char* older, const QString& def) {
        QString value = ini.ReadString(section, QLatin1String(key), def);
        if (value.isEmpty()) value = ini.ReadString(section, QLatin1String(older), def);
        return value;
    };
    // True when either key reads true, so a false newer key cannot hide a true older one.
    auto flag = [&](const char* key, const char* older) {
        return ini.ReadBool(section, QLatin1String(key), false) ||
               ini.ReadBool(section, QLatin1String(older), false);
    };
    FileName = text("SourceFile", "DataFile", QString());
    // Encoding names as the reader knows them ("utf8" is "UTF-8"); an unknown name is kept
    // as written, for the reader to refuse by its name.
    auto encoding = [&](const char* key) {
        const QString name =
            ini.ReadString(section, QLatin1String(key), QStringLiteral("Auto Detect"));
        const QString known = TBlockTextReader::KnownEncodingName(name);
        return known.isEmpty() ? name : known;
    };
    EncodingName = encoding("SourceEncodingName");
    // The older EncodingName key is consulted only when the newer key yields "Auto Detect".
    if (EncodingName == QLatin1String("Auto Detect")) EncodingName = encoding("EncodingName");
    bool ok = false;
    // Surrounding blanks are trimmed: " 5 " gives 5, while a missing or non-numeric value gives 1.
    StartRow =
        ini.ReadString(section, QStringLiteral("TxtStartRow"), QString()).trimmed().toLongLong(&ok);
    if (!ok) StartRow = 1;
    Delimiter = TextToDelimiter(text("SourceDelimiter", "Delimiter", QString()));
    QuoteChar = TextToQuote(text("SourceQuotedBy", "QuotedBy", QString()));
    HasHeader = flag("SourceHeader", "Header");
    MultiLine = flag("SourceMultiLine", "MultiLine");
    ColumnCount = ini.ReadInteger(section, QStringLiteral("SourceColumnCount"), 0);
    // A column count of 0 means "from the first record", so the older key is read only then.
    if (ColumnCount == 0) ColumnCount = ini.ReadInteger(section, QStringLiteral("ColumnCount"), 0);
}

// FileName is left out: two options for different files with the same settings compare equal.
bool TTxtParseOptions::SameAs(const TDataConvertModel* other) const {
    const auto* o = dynamic_cast<const TTxtParseOptions*>(other);
    return o && EncodingName == o->EncodingName && StartRow == o->StartRow &&
           Delimiter == o->Delimiter && QuoteChar == o->QuoteChar && HasHeader == o->HasHeader &&
           MultiLine == o->MultiLine && ColumnCount == o->ColumnCount;
}

void TTxtParseOptions::ApplyTo(TTxtReader* reader) const {
    reader->SetFileName(FileName);
    reader->SetEncodingName(EncodingName);
    reader->SetStartRow(StartRow);
    reader->SetMultiLine(MultiLine);
    reader->SetDelimiter(Delimiter);
    reader->SetQuoteChar(QuoteChar);
    reader->HasHeader = HasHeader;
    reader->SetColumnCount(ColumnCount);
}
