#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

// What every fuzz target shares: a private scratch folder, texts made of the fuzzer's
// bytes, and the way a finding ends the run.

// Once per process (from LLVMFuzzerInitialize): a scratch folder that is also HOME and the
// XDG folders, so that nothing of the user's is read or written, and the Qt application
// object. The folder is removed at exit.
void FuzzInit(int* argc, char*** argv);
const QString& FuzzDir();
// Writes the bytes to a file of the scratch folder and answers its path.
QString FuzzWriteFile(const QString& name, const QByteArray& bytes);

// A finding that no sanitizer sees (a value changed, an answer that breaks a rule of the
// code under test): prints what and the details, then aborts, so that libFuzzer keeps the
// input as a crash.
[[noreturn]] void FuzzFail(const char* what, const QString& details);
inline void FuzzCheck(bool ok, const char* what, const QString& details = QString()) {
    if (!ok) FuzzFail(what, details);
}

// A text of at most maxLength characters taken from the fuzzer's bytes: UTF-8, Latin-1 or
// raw UTF-16 code units (lone surrogates included), as the next byte says.
QString FuzzText(FuzzedDataProvider& data, size_t maxLength);
// One of the given texts, or (when the byte says so) a fuzzed one.
QString FuzzPick(FuzzedDataProvider& data, const QStringList& choices, size_t maxLength);

// A text for a finding's message: control characters and everything beyond ASCII escaped.
QString FuzzShow(const QString& text);
QString FuzzShow(const QStringList& texts);
