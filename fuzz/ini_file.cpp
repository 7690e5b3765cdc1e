// The INI files of sessions and settings on any bytes (every encoding a file may come in),
// then values written into that file and read back.
// Rules checked:
// - what is read from the file, written into a new file, reads back the same;
// - a value written (any text; one with a line break is refused, as a line cannot hold
//   it) reads back as written, and every other value of the file stays as it was.
#include <QFile>
#include <QHash>
#include <vector>

#include "base/UException.h"
#include "base/UIniFile.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "fuzz/FuzzSupport.h"

namespace {
struct TEntry {
    QString Section;
    QString Key;
    QString Value;
};

// The entries a reader finds: the first section of each name, the first key of each
// name in it (names compare without regard to case, as the reader compares them), from the
// lines of each section; for the first few, ReadString must agree.
std::vector<TEntry> ReadEntries(const TIniFile& ini) {
    std::vector<TEntry> entries;
    QStringList seenSections;
    for (const QString& section : ini.ReadSections()) {
        if (seenSections.contains(section, Qt::CaseInsensitive)) continue;
        seenSections << section;
        QStringList seenKeys;
        for (const QString& line : ini.ReadSectionValues(section)) {
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq);
            if (seenKeys.contains(key, Qt::CaseInsensitive)) continue;
            seenKeys << key;
            entries.push_back({section, key, line.mid(eq + 1)});
            if (entries.size() <= 3) {
                const QString read = ini.ReadString(section, key, QStringLiteral("<missing>"));
                FuzzCheck(read == entries.back().Value, "ReadString and ReadSectionValues differ",
                          u'[' + section + u']' + key + u' ' + FuzzShow(read) + u' ' +
                              FuzzShow(entries.back().Value));
                ini.ReadInteger(section, key, 7);
                ini.ReadBool(section, key, true);
            }
        }
    }
    return entries;
}

// A name as the program writes them: a few printable ASCII characters, trimmed; a key
// without "=" that starts no section or comment, a section without "]".
QString FuzzName(FuzzedDataProvider& data, const QStringList& usual, bool section) {
    const int at = data.ConsumeIntegralInRange<int>(0, int(usual.size()));
    if (at < usual.size()) return usual.at(at);
    const std::string raw = data.ConsumeRandomLengthString(8);
    QString name;
    for (char c : raw)
        if (c > ' ' && c < 127 && c != '=' && c != ']') name += QLatin1Char(c);
    while (!section && (name.startsWith(u'[') || name.startsWith(u';'))) name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Key") : name;
}

// A value as texts in the program are: any characters, surrogates only in pairs.
QString FuzzValue(FuzzedDataProvider& data) {
    QString value = FuzzText(data, 24);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            value[i] = QChar(0xFFFD);
    }
    return value;
}

QString Show(const TEntry& e) {
    return u'[' + e.Section + u']' + e.Key + QStringLiteral(" = ") + FuzzShow(e.Value);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Values to write, from the input's last bytes; the file from the rest.
    static const QStringList sections = {"Load", "Convert", "TargetDB"};
    static const QStringList keys = {"SourceFile",      "DestFields", "SourceQuotedBy",
                                     "SourceDelimiter", "LogFile",    "Password"};
    std::vector<TEntry> writes(data.ConsumeIntegralInRange(0, 4));
    for (TEntry& w : writes) {
        w.Section = FuzzName(data, sections, true);
        w.Key = FuzzName(data, keys, false);
        w.Value = FuzzValue(data);
    }
    const std::string body = data.ConsumeRemainingBytesAsString();
    const QString path =
        FuzzWriteFile(QStringLiteral("fuzz.ini"), QByteArray(body.data(), qsizetype(body.size())));
    const QString copyPath = FuzzDir() + QStringLiteral("/copy.ini");
    QFile::remove(copyPath);

    // 1. Everything the file holds.
    TMyIniFile ini(path);
    const std::vector<TEntry> entries = ReadEntries(ini);

    // 2. Written into a new file, it reads back the same.
    TIniFile copy(copyPath);
    for (const TEntry& e : entries) copy.WriteString(e.Section, e.Key, e.Value);
    for (const TEntry& e : entries) {
        const QString back = copy.ReadString(e.Section, e.Key, QStringLiteral("<missing>"));
        FuzzCheck(back == e.Value, "a value copied into a new file reads back otherwise",
                  Show(e) + QStringLiteral("\nread back ") + FuzzShow(back));
    }

    // 3. Values written into the file read back as written; the others stay.
    std::vector<TEntry> expected = entries;
    for (const TEntry& w : writes) {
        const bool lineBreak = w.Value.contains(u'\n') || w.Value.contains(u'\r');
        try {
            ini.WriteString(w.Section, w.Key, w.Value);
        } catch (const Exception& e) {
            FuzzCheck(lineBreak, "a value is refused",
                      Show(w) + QStringLiteral(": ") + e.Message());
            continue;
        }
        FuzzCheck(!lineBreak, "a value with a line break is written", Show(w));
        bool found = false;
        for (TEntry& e : expected) {
            if (e.Section.compare(w.Section, Qt::CaseInsensitive) == 0 &&
                e.Key.compare(w.Key, Qt::CaseInsensitive) == 0) {
                e.Value = w.Value;
                found = true;
            }
        }
        if (!found) expected.push_back(w);
    }
    for (const TEntry& e : expected) {
        const QString back = ini.ReadString(e.Section, e.Key, QStringLiteral("<missing>"));
        FuzzCheck(back == e.Value, "a value reads back otherwise after writing",
                  Show(e) + QStringLiteral("\nread back ") + FuzzShow(back));
    }
    return 0;
}
