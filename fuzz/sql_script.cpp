// The SQL script splitter on any text, with the usual and some odd delimiters.
// Rules checked: every statement is trimmed, not empty and found in the script in order;
// the statements joined again (each delimiter on a line of its own) split into the same
// statements.
#include "db/odbc/UUniScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const QString delimiter = FuzzPick(data, {";", "", "/", "GO", "$$", "\n", "--", "'"}, 4);
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QString script = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    const QStringList statements = SplitSqlScript(script, delimiter);
    // 1.
    qsizetype from = 0;
    for (const QString& statement : statements) {
        FuzzCheck(!statement.isEmpty() && statement == statement.trimmed(),
                  "a statement is empty or not trimmed", FuzzShow(statement));
        const qsizetype at = script.indexOf(statement, from);
        FuzzCheck(at >= 0, "a statement is not in the script, in order",
                  FuzzShow(statement) + QStringLiteral(" in ") + FuzzShow(script));
        from = at + statement.size();
    }
    // 2.
    const QString used = delimiter.isEmpty() ? QStringLiteral(";") : delimiter;
    const QString joined = statements.join(u'\n' + used + u'\n');
    const QStringList again = SplitSqlScript(joined, delimiter);
    FuzzCheck(again == statements, "the statements joined again split otherwise",
              QStringLiteral("delimiter ") + FuzzShow(delimiter) + QStringLiteral("\nfirst  ") +
                  FuzzShow(statements) + QStringLiteral("\nsecond ") + FuzzShow(again));
    return 0;
}
