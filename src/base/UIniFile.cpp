#include "base/UIniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>

#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/UStrUtils.h"
#include "base/UTextFileUtils.h"

namespace {
// How the file was found: without a byte-order mark (a new file, or one read as UTF-8 or ANSI),
// or with one of the marks.
enum class TIniEncoding { Unmarked, Utf8Bom, Utf16LE, Utf16BE };

bool IsSectionLine(const QString& line, QString* name) {
    const QString t = TrimText(line);
    if (!t.startsWith(u'[')) return false;
    qsizetype close = t.indexOf(u']');
    if (name) *name = TrimText(close < 0 ? t.mid(1) : t.mid(1, close - 1));
    return true;
}

// Splits "key=value" of a non-comment line; false for comments and lines without "=".
bool SplitEntry(const QString& line, QString* key, QString* value) {
    const QString t = TrimText(line);
    if (t.isEmpty() || t.startsWith(u';')) return false;
    qsizetype eq = t.indexOf(u'=');
    if (eq < 0) return false;
    if (key) *key = TrimText(t.left(eq));
    if (value) *value = TrimText(t.mid(eq + 1));
    return true;
}

QString Unquote(const QString& value) {
    if (value.size() >= 2) {
        QChar first = value.front(), last = value.back();
        if ((first == u'"' || first == u'\'') && first == last)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

// The value as a line holds it, so that reading gives it back: one that reading would
// change (blanks or control characters at an end, matching quotes around it) goes in
// double quotes, which reading takes off again; a line break would end the line, and the
// rest of the value would read as lines of their own, so such a value is refused.
QString StoredValue(const QString& fileName, const QString& section, const QString& key,
                    const QString& value) {
    if (value.contains(u'\n') || value.contains(u'\r'))
        throw Exception(QStringLiteral("Cannot write file \"") + fileName +
                        QStringLiteral("\". The value of \"") + key +
                        QStringLiteral("\" in section [") + section +
                        QStringLiteral("] holds a line break."));
    if (TrimText(value) != value || Unquote(value) != value) return u'"' + value + u'"';
    return value;
}
// A UTF-16 file may hold half of a character pair; each half alone becomes U+FFFD, as
// no other encoding can write it back.
QString DecodeUtf16(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    auto decode = QStringDecoder(encoding);
    QString text = decode(bytes);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}
}  // namespace

struct TIniFile::TDoc {
    QStringList Lines;
    TIniEncoding Encoding = TIniEncoding::Unmarked;

    // Index of the section header line, or -1.
    int FindSection(const QString& section) const {
        QString name;
        for (int i = 0; i < Lines.size(); ++i)
            if (IsSectionLine(Lines.at(i), &name) &&
                name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // One past the last line of the section starting at header.
    int SectionEnd(int header) const {
        int i = header + 1;
        while (i < Lines.size() && !IsSectionLine(Lines.at(i), nullptr)) ++i;
        return i;
    }
    int FindKey(int header, const QString& key) const {
        const int end = SectionEnd(header);
        QString k;
        for (int i = header + 1; i < end; ++i)
            if (SplitEntry(Lines.at(i), &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

TIniFile::TDoc TIniFile::Load() const {
    TDoc doc;
    QFile file(FFileName);
    if (!file.exists()) return doc;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + FFileName + QStringLiteral("\". ") +
                        file.errorString());
    const QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.Encoding = TIniEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        doc.Encoding = TIniEncoding::Utf16LE;
        text = DecodeUtf16(bytes.mid(2), QStringConverter::Utf16LE);
    } else if (bytes.startsWith("\xFE\xFF")) {
        doc.Encoding = TIniEncoding::Utf16BE;
        text = DecodeUtf16(bytes.mid(2), QStringConverter::Utf16BE);
    } else {
        // Written by earlier versions in ANSI, or elsewhere in UTF-8 without a mark.
        text = DecodeUtf8OrAnsi(bytes);
    }
    // CR LF, LF and lone CR all end a line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    doc.Lines = text.split(u'\n');
    if (!doc.Lines.isEmpty() && doc.Lines.last().isEmpty()) doc.Lines.removeLast();
    return doc;
}

void TIniFile::Save(const TDoc& doc) const {
    QString text;
    for (const QString& line : doc.Lines) {
        text += line;
        text += CRLF;
    }
    // UTF-8 with a byte-order mark unless the file is UTF-16: a file without a mark is read
    // as UTF-8 whenever it is valid UTF-8, so ANSI bytes that happen to be valid UTF-8 ("Ã©"
    // written as C3 A9) would come back as other text. A file read as ANSI is written
    // back in UTF-8, with the texts it was read as.
    QByteArray bytes;
    switch (doc.Encoding) {
        case TIniEncoding::Unmarked:
        case TIniEncoding::Utf8Bom:
            bytes = "\xEF\xBB\xBF" + text.toUtf8();
            break;
        case TIniEncoding::Utf16LE: {
            auto encode = QStringEncoder(QStringConverter::Utf16LE);
            bytes = "\xFF\xFE" + QByteArray(encode(text));
            break;
        }
        case TIniEncoding::Utf16BE: {
            auto encode = QStringEncoder(QStringConverter::Utf16BE);
            bytes = "\xFE\xFF" + QByteArray(encode(text));
            break;
        }
    }
    // A new file beside the old one (with its permissions) that takes its place only once it
    // is complete: a write that fails or is cut off leaves the old file as it was.
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteFully(file, bytes) ||
        !file.commit()) {
        const QString error = FileWriteError(file);
        file.cancelWriting();
        throw Exception(QStringLiteral("Cannot write file \"") + FFileName +
                        QStringLiteral("\". ") + error);
    }
}

QString TIniFile::ReadRaw(const QString& section, const QString& key) const {
    const TDoc doc = Load();
    int header = doc.FindSection(section);
    if (header < 0) return QString();
    int line = doc.FindKey(header, key);
    if (line < 0) return QString();
    QString value;
    SplitEntry(doc.Lines.at(line), nullptr, &value);
    value = Unquote(value);
    if (value.isNull()) value = QStringLiteral("");
    return value;
}

QString TIniFile::ReadString(const QString& section, const QString& key,
                             const QString& defaultValue) const {
    QString value = ReadRaw(section, key);
    return value.isNull() ? defaultValue : value;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString stored = StoredValue(FFileName, section, key, value);
    TDoc doc = Load();
    const QString entry = key + u'=' + stored;
    int header = doc.FindSection(section);
    if (header < 0) {
        doc.Lines << u'[' + section + u']' << entry;
    } else {
        int line = doc.FindKey(header, key);
        if (line >= 0) {
            // Keep the key as spelled in the file.
            QString oldKey;
            SplitEntry(doc.Lines.at(line), &oldKey, nullptr);
            doc.Lines[line] = oldKey + u'=' + stored;
        } else {
            // After the last non-blank line of the section, so that blank lines that
            // separate sections stay where they are.
            int at = doc.SectionEnd(header);
            while (at > header + 1 && TrimText(doc.Lines.at(at - 1)).isEmpty()) --at;
            doc.Lines.insert(at, entry);
        }
    }
    Save(doc);
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = ReadRaw(section, key);
    if (text.isEmpty()) return defaultValue;
    bool ok = false;
    int value = text.toInt(&ok);
    if (!ok &&
        (text.startsWith(u'$') || text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))) {
        value = text.mid(text.startsWith(u'$') ? 1 : 2).toInt(&ok, 16);
    }
    return ok ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TIniFile::ReadSections() const {
    const TDoc doc = Load();
    QStringList sections;
    QString name;
    for (const QString& line : doc.Lines)
        if (IsSectionLine(line, &name)) sections << name;
    return sections;
}

QStringList TIniFile::ReadSection(const QString& section) const {
    QStringList keys;
    for (const QString& entry : ReadSectionValues(section)) keys << NameOfEntry(entry);
    return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
    const TDoc doc = Load();
    QStringList values;
    int header = doc.FindSection(section);
    if (header < 0) return values;
    const int end = doc.SectionEnd(header);
    QString key, value;
    for (int i = header + 1; i < end; ++i)
        if (SplitEntry(doc.Lines.at(i), &key, &value)) values << key + u'=' + Unquote(value);
    return values;
}

bool TIniFile::SectionExists(const QString& section) const {
    return Load().FindSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
    return !ReadRaw(section, key).isNull();
}

void TIniFile::EraseSection(const QString& section) {
    TDoc doc = Load();
    int header = doc.FindSection(section);
    if (header < 0) return;
    int end = doc.SectionEnd(header);
    doc.Lines.erase(doc.Lines.begin() + header, doc.Lines.begin() + end);
    Save(doc);
}

void TIniFile::DeleteKey(const QString& section, const QString& key) {
    TDoc doc = Load();
    int header = doc.FindSection(section);
    if (header < 0) return;
    int line = doc.FindKey(header, key);
    if (line < 0) return;
    doc.Lines.removeAt(line);
    Save(doc);
}
