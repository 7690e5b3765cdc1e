#include "UUniScript.h"

#include "UException.h"
#include "UUniConnection.h"

QStringList SplitSqlScript(const QString& script, const QString& delimiter) {
    QStringList statements;
    const QString delim = delimiter.isEmpty() ? QStringLiteral(";") : delimiter;
    const qsizetype n = script.size();
    qsizetype start = 0, i = 0;
    bool hasCode = false;  // something besides blanks and comments since the last delimiter
    auto flush = [&](qsizetype end) {
        const QString statement = script.mid(start, end - start).trimmed();
        if (hasCode && !statement.isEmpty()) statements.append(statement);
        hasCode = false;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == u'\'' || c == u'"') {
            hasCode = true;
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            const qsizetype j = script.indexOf(u'\n', i);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            continue;
        }
        if (QStringView(script).mid(i, delim.size()) == delim) {
            flush(i);
            i += delim.size();
            start = i;
            continue;
        }
        if (!c.isSpace()) hasCode = true;
        ++i;
    }
    flush(n);
    return statements;
}

void TUniScript::Execute() {
    if (!Connection) throw Exception(QStringLiteral("TUniScript: no connection"));
    FExecuted = 0;
    FErrors = 0;
    for (const QString& statement : SplitSqlScript(SQL, Delimiter)) {
        if (OnBeforeStatement) OnBeforeStatement(statement);
        try {
            Connection->ExecSQL(statement);
            ++FExecuted;
        } catch (const EDatabaseError& e) {
            ++FErrors;
            if (!OnError) throw;
            OnError(e, statement);
        }
    }
}
