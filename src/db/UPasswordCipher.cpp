/*
 * Enciphers stored passwords with single DES in ECB mode. EncryptPassword checks and pads the
 * text's Latin-1 bytes, gets the key through CurrentKey and PasswordKeyOf, runs each 8-byte block
 * through DesBlock and returns hex. DecryptPassword parses the hex back to bytes, deciphers each
 * whole block with the same key and strips trailing NULs. DesBlock builds the 16 round keys with
 * SubKeys, then runs 16 Feistel rounds between the initial and final permutations, with every bit
 * move done by Permute over the tables below. Calls share no state; only the configuration value
 * is read again for each key.
 */
#include "db/UPasswordCipher.h"

#include <QCryptographicHash>
#include <cstdint>

#include "base/UAppConfig.h"
#include "base/UException.h"

namespace {

// FIPS 46-3 tables; bit positions count from 1 at the most significant bit.
const uint8_t IP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                        62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                        57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                        61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
const uint8_t FP[64] = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                        38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                        36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                        34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};
const uint8_t E[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                       12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                       22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};
const uint8_t P[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                       2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
const uint8_t PC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                         35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                         46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
const uint8_t PC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                         26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                         51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
const uint8_t Shifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
const uint8_t S[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Picks `count` bits of `in` (of width `inBits`) by the 1-based positions of `table`.
uint64_t Permute(uint64_t in, int inBits, const uint8_t* table, int count) {
    // Each step shifts the result left and appends the input bit at position table[i]. For
    // example, in = 0b10 with inBits 2 and table {2, 1} takes bit 2 (0), then bit 1 (1), so out =
    // 0b01. Every position must lie in 1..inBits.
    uint64_t out = 0;
    for (int i = 0; i < count; ++i) out = (out << 1) | ((in >> (inBits - table[i])) & 1);
    return out;
}

// Packs the key big-endian into 64 bits and reduces it through PC1 to 56 bits. For each round it
// then rotates both 28-bit halves left by that round's Shifts count and draws the 48-bit round key
// through PC2.
void SubKeys(const unsigned char key[8], uint64_t subKeys[16]) {
    uint64_t k = 0;
    for (int i = 0; i < 8; ++i) k = (k << 8) | key[i];
    const uint64_t cd = Permute(k, 64, PC1, 56);
    uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFF, d = uint32_t(cd) & 0x0FFFFFFF;
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < Shifts[round]; ++s) {
            // The mask keeps each half to 28 bits, and the bit shifted out at the top comes back
            // in at bit 0.
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        subKeys[round] = Permute((uint64_t(c) << 28) | d, 56, PC2, 48);
    }
}

uint32_t Feistel(uint32_t r, uint64_t subKey) {
    const uint64_t x = Permute(r, 32, E, 48) ^ subKey;
    uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        // Box 0 reads bits 47..42 of the 48-bit value, and box 7 reads bits 5..0.
        const unsigned six = unsigned(x >> (42 - 6 * box)) & 0x3F;
        // The outer two bits choose the row and the middle four the column. For example, six =
        // 0x21 gives row 3, column 0.
        const unsigned row = ((six & 0x20) >> 4) | (six & 1), col = (six >> 1) & 0xF;
        out = (out << 4) | S[box][row * 16 + col];
    }
    return uint32_t(Permute(out, 32, P, 32));
}

// Computes all 16 round keys on every call. Deciphering runs the same rounds with the keys taken
// in reverse order.
void DesBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8],
              bool decrypt) {
    uint64_t subKeys[16];
    SubKeys(key, subKeys);
    uint64_t block = 0;
    for (int i = 0; i < 8; ++i) block = (block << 8) | in[i];
    block = Permute(block, 64, IP, 64);
    uint32_t l = uint32_t(block >> 32), r = uint32_t(block);
    for (int round = 0; round < 16; ++round) {
        const uint32_t next = l ^ Feistel(r, subKeys[decrypt ? 15 - round : round]);
        l = r;
        r = next;
    }
    // The halves are joined in swapped order, which undoes the exchange made by the last round,
    // before the final permutation.
    block = Permute((uint64_t(r) << 32) | l, 64, FP, 64);
    // Writes the block back big-endian, filling from the last byte to the first.
    for (int i = 7; i >= 0; --i, block >>= 8) out[i] = static_cast<unsigned char>(block & 0xFF);
}

// Reads the setting on each call, so a changed constant changes the key for every later encipher
// and decipher.
QByteArray CurrentKey() {
    return PasswordKeyOf(AppConfig().PasswordCipherConstant);
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

void DesEncryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]) {
    DesBlock(key, in, out, false);
}

void DesDecryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]) {
    DesBlock(key, in, out, true);
}

QByteArray PasswordKeyOf(const QString& constant) {
    // Treats the UTF-16 code units as bytes in the machine's byte order. Only the first size()
    // bytes, half of this array, are hashed.
    const QByteArray utf16(reinterpret_cast<const char*>(constant.utf16()), constant.size() * 2);
    const QByteArray digest =
        QCryptographicHash::hash(utf16.left(constant.size()), QCryptographicHash::Md5)
            .toHex()
            .toUpper();
    // The key bytes are the first 8 of the 32 hex characters of the digest.
    QByteArray key = digest.left(8);
    key.append(QByteArray(8 - key.size(), '\0'));
    return key;
}

QString EncryptPassword(const QString& text) {
    // Decryption strips trailing NULs, so a text ending in NUL could not be given back whole.
    if (!text.isEmpty() && text.back() == QChar(u'\0'))
        throw Exception(QStringLiteral("Error: the last char is NULL char."));
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            throw Exception(
                QStringLiteral("Error: the password holds a character that can not be stored."));
    // Every character is now at most U+00FF, so toLatin1 gives exactly one byte for each.
    QByteArray plain = text.toLatin1();
    // For example, "abc" gets five NULs, making one 8-byte block and 16 hex characters of output.
    // An empty text gives an empty result.
    if (plain.size() % 8) plain.append(QByteArray(8 - plain.size() % 8, '\0'));
    const QByteArray key = CurrentKey();
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    QByteArray cipher(plain.size(), '\0');
    for (qsizetype i = 0; i < plain.size(); i += 8)
        DesEncryptBlock(k, reinterpret_cast<const unsigned char*>(plain.constData() + i),
                        reinterpret_cast<unsigned char*>(cipher.data() + i));
    return QString::fromLatin1(cipher.toHex());
}

QString DecryptPassword(const QString& hex) {
    QByteArray cipher;
    cipher.reserve(hex.size() / 2);
    // The loop runs while i is below the size. An odd final digit is still checked, but with no
    // partner it is not added, so "abc" gives the single byte 0xab.
    for (qsizetype i = 0; i + 1 < hex.size() + 1; i += 2) {
        const int high = HexDigit(hex.at(i));
        const int low = i + 1 < hex.size() ? HexDigit(hex.at(i + 1)) : 0;
        if (high < 0 || low < 0) throw Exception(QStringLiteral("Error: not a Hex String"));
        if (i + 1 < hex.size()) cipher.append(char(high * 16 + low));
    }
    const QByteArray key = CurrentKey();
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    QByteArray plain;
    // Only whole 8-byte blocks are deciphered and a trailing partial block is dropped, so "abc"
    // deciphers to an empty text.
    plain.resize(cipher.size() / 8 * 8);
    for (qsizetype i = 0; i + 8 <= cipher.size(); i += 8)
        DesDecryptBlock(k, reinterpret_cast<const unsigned char*>(cipher.constData() + i),
                        reinterpret_cast<unsigned char*>(plain.data() + i));
    while (!plain.isEmpty() && plain.back() == '\0') plain.chop(1);
    return QString::fromLatin1(plain);
}
