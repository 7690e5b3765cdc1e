#pragma once

#include <QString>

// The cipher of stored passwords (logon entries of the settings store and of ini
// sections): DES in ECB mode under a key derived from the "PasswordCipherConstant" setting
// (config.ini, section "General"). Stored passwords are readable only with the same
// constant.

// Lower-case hexadecimal of the enciphered text (padded with NUL characters to a multiple
// of 8). Raises "Error: the last char is NULL char." for a text ending in NUL, and
// "Error: the password holds a character that can not be stored." for characters beyond
// U+00FF, which the one-byte-per-character format could not give back.
QString EncryptPassword(const QString& text);
// Raises "Error: not a Hex String" for a text with other characters than hex digits.
QString DecryptPassword(const QString& hex);

// The 8-byte key of a constant: the first 8 characters of the upper-case hexadecimal MD5
// digest of the first n bytes of the constant's UTF-16LE form, n its character count.
QByteArray PasswordKeyOf(const QString& constant);

// One DES block (FIPS 46-3) under an 8-byte key.
void DesEncryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]);
void DesDecryptBlock(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]);
