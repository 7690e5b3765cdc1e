/*
 * Tests the password cipher: the DES block functions against a known answer, the key that
 * PasswordKeyOf derives from the configured constant, and EncryptPassword/DecryptPassword round
 * trips. Encryption yields lowercase hex with 16 digits for every started block of 8 characters,
 * and decryption accepts either letter case. Three inputs must fail with fixed messages: text that
 * is not hex, a password whose last character is a null, and a character that cannot be stored in
 * one byte. Changing AppConfig().PasswordCipherConstant changes the output in both directions, so
 * the test restores it.
 */
#include <gtest/gtest.h>

#include "base/UAppConfig.h"
#include "base/UException.h"
#include "db/UPasswordCipher.h"

namespace {

TEST(PasswordCipherTest, DesMatchesTheKnownAnswer) {
    // The worked example of the standard: key 133457799BBCDFF1, block 0123456789ABCDEF.
    const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
    const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const unsigned char expected[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
    unsigned char cipher[8], back[8];
    DesEncryptBlock(key, plain, cipher);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(cipher), 8),
              QByteArray(reinterpret_cast<const char*>(expected), 8));
    DesDecryptBlock(key, cipher, back);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(back), 8),
              QByteArray(reinterpret_cast<const char*>(plain), 8));
}

// The key depends on the constant, so a different constant gives a different encryption and cannot
// decrypt the stored text; the restored constant can.
TEST(PasswordCipherTest, KeyComesFromTheConstantSetting) {
    // MD5 over the first 5 bytes of the UTF-16LE form: "Q\0v\07".
    EXPECT_EQ(PasswordKeyOf(QStringLiteral("Qv7Tk")), QByteArray("B6270DA2"));
    EXPECT_EQ(AppConfig().PasswordCipherConstant, QStringLiteral("Qv7Tk"));

    const QString stored = EncryptPassword(QStringLiteral("secret"));
    const QString saved = AppConfig().PasswordCipherConstant;
    AppConfig().PasswordCipherConstant = QStringLiteral("other");
    EXPECT_NE(EncryptPassword(QStringLiteral("secret")), stored);
    EXPECT_NE(DecryptPassword(stored), QStringLiteral("secret"));
    AppConfig().PasswordCipherConstant = saved;
    EXPECT_EQ(DecryptPassword(stored), QStringLiteral("secret"));
}

TEST(PasswordCipherTest, RoundTripsAndRejectsWhatItCannotKeep) {
    for (const QString& text :
         {QStringLiteral("a"), QStringLiteral("exactly8"), QStringLiteral("nine chars"),
          QStringLiteral("Ünïcødé-1252 ß"), QString()}) {
        const QString hex = EncryptPassword(text);
        // The expected length is (size+7)/8*16. For example, "a" gives 16, "exactly8" gives 16,
        // "nine chars" (10 characters) gives 32, and the empty string gives 0.
        EXPECT_EQ(hex.size(), (text.size() + 7) / 8 * 16) << text.toStdString();
        EXPECT_EQ(hex, hex.toLower());
        EXPECT_EQ(DecryptPassword(hex), text);
        EXPECT_EQ(DecryptPassword(hex.toUpper()), text);  // either case reads
    }
    // A rest shorter than a block is ignored.
    EXPECT_EQ(DecryptPassword(EncryptPassword(QStringLiteral("abc")) + QStringLiteral("ab")),
              QStringLiteral("abc"));

    // Runs call and returns the Exception's message, or an empty QString if nothing was thrown, so
    // a missing error shows up as a mismatch.
    auto message = [](auto call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_EQ(message([] { DecryptPassword(QStringLiteral("12zz")); }),
              QStringLiteral("Error: not a Hex String"));
    EXPECT_EQ(message([] { EncryptPassword(QStringLiteral("abc") + QChar(u'\0')); }),
              QStringLiteral("Error: the last char is NULL char."));
    // One byte per character could not give this back.
    EXPECT_EQ(message([] { EncryptPassword(QStringLiteral("€uro")); }),
              QStringLiteral("Error: the password holds a character that can not be stored."));
}

}  // namespace
