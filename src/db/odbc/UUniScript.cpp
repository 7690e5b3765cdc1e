#include "db/odbc/UUniScript.h"

#include <QRegularExpression>

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "db/odbc/UUniConnection.h"
#include "db/odbc/UUniQuery.h"

namespace {

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

// A dollar-quoted text ($$...$$, $tag$...$tag$) at i: the index after its closing tag;
// i when none starts there. A "$" inside a word ("a$b") starts none; the text before from
// (a delimiter) is no part of a word.
qsizetype SkipDollarQuote(const QString& text, qsizetype i, qsizetype from) {
    const qsizetype n = text.size();
    if (text.at(i) != u'$' || (i > from && IsWordChar(text.at(i - 1)))) return i;
    qsizetype j = i + 1;
    while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == u'_')) ++j;
    if (j >= n || text.at(j) != u'$') return i;
    if (j > i + 1 && text.at(i + 1).isDigit()) return i;  // "$1" is a parameter
    const QStringView tag = QStringView(text).mid(i, j - i + 1);
    const qsizetype end = text.indexOf(tag, j + 1);
    return end < 0 ? n : end + tag.size();
}

// The word at i (letters, digits, "_"), upper-cased; empty when none starts there. The text
// before from (a delimiter) is no part of a word.
QString WordAt(const QString& text, qsizetype i, qsizetype from = 0) {
    if (i > from && IsWordChar(text.at(i - 1))) return QString();
    qsizetype j = i;
    while (j < text.size() && IsWordChar(text.at(j))) ++j;
    return text.mid(i, j - i).toUpper();
}

// The next word after i, past blanks and comments.
QString NextWord(const QString& text, qsizetype i) {
    while (i < text.size()) {
        if (const qsizetype next = SkipSqlQuoteOrComment(text, i);
            next != i && (text.at(i) == u'-' || text.at(i) == u'/')) {
            i = next;
            continue;
        }
        if (!text.at(i).isSpace()) break;
        ++i;
    }
    return i < text.size() ? WordAt(text, i) : QString();
}

// "--#SET TERMINATOR x" (the command-line way of choosing another delimiter) in the
// comment that starts at i: the new delimiter, else empty.
QString TerminatorDirective(const QString& text, qsizetype i, qsizetype end) {
    static const QRegularExpression directive(
        QStringLiteral("^--#SET\\s+TERMINATOR\\s+(\\S+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = directive.match(text.mid(i, end - i));
    return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

// SplitSqlScript:
// The text is walked once. Quoted texts and names, dollar-quoted bodies and comments are
// code (or not) but never hold a delimiter; a delimiter that begins with "$" is taken
// before a dollar quote. A statement that opens a compound body (a
// CREATE PROCEDURE, FUNCTION or TRIGGER, or a block that begins with BEGIN and is not
// BEGIN TRANSACTION) counts its BEGIN / CASE ... END pairs while the delimiter is ";", and
// a ";" inside them belongs to the statement. "--#SET TERMINATOR x" makes x the delimiter
// from the next line on.
QStringList SplitSqlScript(const QString& script, const QString& delimiter) {
    QStringList statements;
    QString delim = delimiter.isEmpty() ? QStringLiteral(";") : delimiter;
    const qsizetype n = script.size();
    qsizetype start = 0, i = 0;
    bool hasCode = false;   // something besides blanks and comments since the last delimiter
    int words = 0;          // words of the statement so far
    bool compound = false;  // the statement holds a compound body
    int depth = 0;          // BEGIN / CASE blocks open in it
    bool endCase = false;   // the word before was END
    QString first;          // its first word
    auto flush = [&](qsizetype end) {
        const QString statement = script.mid(start, end - start).trimmed();
        if (hasCode && !statement.isEmpty()) statements.append(statement);
        hasCode = false;
        words = 0;
        compound = false;
        depth = 0;
        endCase = false;
        first.clear();
    };
    while (i < n) {
        const QChar c = script.at(i);
        // 1. Quoted texts and names, comments (a directive among them).
        if (const qsizetype next = SkipSqlQuoteOrComment(script, i); next != i) {
            if (c == u'\'' || c == u'"') hasCode = true;
            if (c == u'-') {
                const QString terminator = TerminatorDirective(script, i, next);
                if (!terminator.isEmpty()) delim = terminator;
            }
            i = next;
            continue;
        }
        // 2. The delimiter, unless a compound body is open (a delimiter such as "$$" is one
        //    before it is a dollar quote).
        if (QStringView(script).mid(i, delim.size()) == delim && depth <= 0) {
            flush(i);
            i += delim.size();
            start = i;
            continue;
        }
        if (const qsizetype next = SkipDollarQuote(script, i, start); next != i) {
            hasCode = true;
            i = next;
            continue;
        }
        // 3. Words: the first ones tell a compound statement; in one, BEGIN and CASE open a
        //    block that END closes (END IF, END WHILE and the like close none).
        if (IsWordChar(c)) {
            QString word = WordAt(script, i, start);
            // A delimiter such as "@" could be part of a name: the word ends before it.
            if (const qsizetype cut = word.indexOf(delim, 0, Qt::CaseInsensitive); cut > 0)
                word.truncate(cut);
            if (!word.isEmpty()) {
                hasCode = true;
                ++words;
                if (words == 1) first = word;
                if (delim == QLatin1String(";") && !compound) {
                    if (first == QLatin1String("CREATE") &&
                        (word == QLatin1String("PROCEDURE") || word == QLatin1String("FUNCTION") ||
                         word == QLatin1String("TRIGGER")) && words <= 5)
                        compound = true;
                    if (words == 1 && word == QLatin1String("BEGIN")) {
                        const QString after = NextWord(script, i + word.size());
                        const qsizetype at = script.indexOf(u';', i + word.size());
                        const bool transaction =
                            after == QLatin1String("TRANSACTION") || after == QLatin1String("WORK") ||
                            after == QLatin1String("ISOLATION") || after == QLatin1String("READ") ||
                            after.isEmpty() ||
                            (at >= 0 && script.mid(i + word.size(), at - i - word.size())
                                            .trimmed()
                                            .isEmpty());
                        compound = !transaction;
                    }
                }
                if (compound) {
                    if (endCase && word == QLatin1String("CASE")) {
                        // The CASE of END CASE opens nothing.
                    } else if (word == QLatin1String("BEGIN") || word == QLatin1String("CASE")) {
                        ++depth;
                    } else if (word == QLatin1String("END")) {
                        const QString after = NextWord(script, i + word.size());
                        static const QStringList own = {
                            QStringLiteral("IF"),    QStringLiteral("WHILE"),
                            QStringLiteral("LOOP"),  QStringLiteral("FOR"),
                            QStringLiteral("REPEAT")};
                        if (!own.contains(after)) --depth;
                    }
                    endCase = word == QLatin1String("END");
                }
                i += word.size();
                continue;
            }
        }
        if (!c.isSpace()) hasCode = true;
        ++i;
    }
    flush(n);
    return statements;
}

TUniScript::TUniScript(TUniConnection* connection) : Connection(connection) {}

TUniScript::~TUniScript() = default;

std::unique_ptr<TUniQuery> TUniScript::TakeResult() {
    return std::move(FResult);
}

void TUniScript::Execute() {
    if (!Connection) throw Exception(QStringLiteral("TUniScript: no connection"));
    FExecuted = 0;
    FErrors = 0;
    FResult.reset();
    // One query runs the statements; one that returns rows is kept as the result when the
    // caller wants it, and the next statement gets a new query.
    std::unique_ptr<TUniQuery> runner;
    for (const QString& statement : SplitSqlScript(SQL, Delimiter)) {
        if (OnBeforeStatement) OnBeforeStatement(statement);
        if (!runner) {
            runner = std::make_unique<TUniQuery>(Connection);
            runner->ParamCheck = false;
            runner->QueryRecCount = QueryRecCount;
            runner->LobReadLimit = LobReadLimit;
        }
        bool returnedRows = false;
        qint64 affected = -1;
        try {
            runner->SetSQL(statement);
            runner->Open();
            returnedRows = runner->FieldCount() > 0;
            affected = returnedRows ? -1 : runner->RowsAffected();
            ++FExecuted;
        } catch (const EDatabaseError& e) {
            ++FErrors;
            if (!OnError) throw;
            OnError(e, statement);
            continue;
        }
        if (returnedRows && KeepResult)
            FResult = std::move(runner);
        else
            runner->Close();
        if (OnAfterStatement) OnAfterStatement(statement, affected, returnedRows);
    }
}
