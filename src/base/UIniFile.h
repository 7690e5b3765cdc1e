#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "base/UObject.h"

// INI file with the private-profile semantics that session files rely on:
// - sections and keys compare without regard to letter case; the first match wins;
// - names and values are trimmed; a value enclosed in matching single or double quotes
//   is read without them (a lone quote stays);
// - lines starting with ";" are comments; other lines are kept as they stand;
// - a value is written so that it reads back as written: in double quotes where reading
//   would trim or unquote it; a value with a line break is refused;
// - writing rewrites an existing key in place and appends a new key after the last
//   entry of its section; a new section is appended at the end of the file;
// - every call reads the file as it is on disk and every write saves it at once, with CR LF
//   line ends, in UTF-8 with a byte-order mark (UTF-16 when the file is UTF-16), so that
//   every text reads back exactly as written; a file without a mark (an older one, in the
//   system ANSI code page, or UTF-8 written elsewhere) is read as UTF-8 when it is valid
//   UTF-8 throughout, otherwise as ANSI; the file is replaced whole by a new file written
//   beside it (with the old file's permissions), so that a write cut off never leaves half
//   a file.
class TIniFile : public TObject {
public:
    explicit TIniFile(QString fileName);
    ~TIniFile() override = default;

    const QString& FileName() const { return FFileName; }

    virtual QString ReadString(const QString& section, const QString& key,
                               const QString& defaultValue) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Decimal text; a missing or unreadable value gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    void WriteInteger(const QString& section, const QString& key, int value);
    // Read as an integer, not 0 meaning true; written "1" or "0".
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    void WriteBool(const QString& section, const QString& key, bool value);

    QStringList ReadSections() const;
    // Key names of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section, in file order (values as read).
    QStringList ReadSectionValues(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);

protected:
    // The raw value with quotes removed, or a null string when the key is absent.
    QString ReadRaw(const QString& section, const QString& key) const;

private:
    struct TDoc;
    TDoc Load() const;
    void Save(const TDoc& doc) const;

    QString FFileName;
};
