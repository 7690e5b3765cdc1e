#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

// A single-byte code page ("Ansi"): 256-entry decode table and a 64K encode table,
// both built once. The system code page comes from "config.ini" ("General",
// "AnsiCodePage", default 1252).
class TAnsiEncoding {
public:
    // The system ANSI code page of this process.
    static const TAnsiEncoding& System();
    // Replaces the system code page (module initialisation; tests). Unknown or
    // multi-byte code pages fall back to 1252 and answer false.
    static bool SetSystemCodePage(int codePage);
    // A code page by number; nullptr when it is unknown or not single-byte.
    static std::unique_ptr<TAnsiEncoding> ForCodePage(int codePage);

    int CodePage() const { return FCodePage; }

    QString Decode(const char* data, qsizetype size) const;
    QString Decode(const QByteArray& bytes) const {
        return Decode(bytes.constData(), bytes.size());
    }
    // Decodes into out, which holds at least size code units.
    void DecodeInto(const char* data, qsizetype size, char16_t* out) const;
    char16_t DecodeByte(unsigned char b) const { return FDecode[b]; }

    // Characters without a byte in the code page become '?'.
    QByteArray Encode(QStringView text) const;
    // True when every character of text has a byte in this code page.
    bool CanEncode(QStringView text) const;

private:
    explicit TAnsiEncoding(int codePage) : FCodePage(codePage) {}
    bool Build();

    int FCodePage;
    std::array<char16_t, 256> FDecode{};
    std::vector<unsigned char> FEncode;  // 65536 entries; 0 means "no byte" except for U+0000
};
