/*
 * Builds ODBC connection strings from templates with %NAME% placeholders, quoting each value so
 * that it stays a single attribute. It also masks passwords in finished strings for logging. Both
 * builder and masker scan character by character, and the masker understands the braced form that
 * the builder produces.
 */
#include "db/odbc/UConnectionString.h"

QString QuoteConnectionValue(const QString& value) {
    // A value stays bare only with no ";", "{" or "}" and no blank at either end. Examples: "abc"
    // stays abc, "a;b" becomes {a;b}, " x" becomes { x}, and an empty value stays empty.
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
                       (value.isEmpty() || (!value.front().isSpace() && !value.back().isSpace()));
    if (plain) return value;
    QString escaped = value;
    // Inside braces only "}" needs doubling, since "}}" is how a closing brace is kept within a
    // braced value: "x}y" becomes {x}}y}.
    escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + escaped + u'}';
}

QString BuildConnectionString(const QString& connectionTemplate, const TConnectionValues& values) {
    QString result;
    result.reserve(connectionTemplate.size() + 64);
    qsizetype i = 0;
    const qsizetype n = connectionTemplate.size();
    while (i < n) {
        const QChar c = connectionTemplate.at(i);
        if (c == u'%') {
            // A "%" without a closing "%", or whose name matches no value, falls through and is
            // copied as a plain character, so stray percent signs survive.
            const qsizetype end = connectionTemplate.indexOf(u'%', i + 1);
            if (end > i) {
                const QString name = connectionTemplate.mid(i + 1, end - i - 1);
                // Names match without regard to case; with duplicate names, the first entry in
                // values wins.
                for (const auto& [key, value] : values) {
                    if (key.compare(name, Qt::CaseInsensitive) != 0) continue;
                    // Braces written by the template around the placeholder already quote it.
                    const bool braced = i > 0 && connectionTemplate.at(i - 1) == u'{' &&
                                        end + 1 < n && connectionTemplate.at(end + 1) == u'}';
                    // Example: template "{%DRIVER%}" with value "a}b" gives "{a}}b}"; quoting it
                    // again would nest the braces.
                    if (braced) {
                        QString escaped = value;
                        escaped.replace(QStringLiteral("}"), QStringLiteral("}}"));
                        result += escaped;
                    } else {
                        result += QuoteConnectionValue(value);
                    }
                    // Resume after the closing "%"; the jump skips the copy of the opening "%"
                    // below.
                    i = end + 1;
                    goto next;
                }
            }
        }
        result += c;
        ++i;
    next:;
    }
    return result;
}

QString MaskConnectionString(const QString& connectionString) {
    // Walk the attributes, honouring braced values, so that a ";" inside a password does
    // not end the masking early.
    QString result;
    qsizetype i = 0;
    const qsizetype n = connectionString.size();
    while (i < n) {
        // Each attribute runs from key=value up to the next ";" outside braces. A trailing stretch
        // with no "=" is copied as it stands.
        const qsizetype eq = connectionString.indexOf(u'=', i);
        if (eq < 0) {
            result += connectionString.mid(i);
            break;
        }
        const QString key = connectionString.mid(i, eq - i);
        qsizetype end = eq + 1;
        // A braced value is skipped up to its closing brace, stepping over each doubled "}}".
        // Example: in "PWD={a;b}}c};UID=u" the scan stops after "c}", so the ";" found next is the
        // one before UID.
        if (end < n && connectionString.at(end) == u'{') {
            ++end;
            while (end < n) {
                if (connectionString.at(end) == u'}') {
                    if (end + 1 < n && connectionString.at(end + 1) == u'}') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        }
        const qsizetype semi = connectionString.indexOf(u';', end);
        const qsizetype stop = semi < 0 ? n : semi;
        // Keys are compared trimmed and case-insensitively, so " pwd " is masked too; the key
        // itself is written back as it was.
        const QString trimmedKey = key.trimmed();
        const bool secret =
            trimmedKey.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
            trimmedKey.compare(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) == 0;
        result += key + u'=' +
                  (secret ? QStringLiteral("***") : connectionString.mid(eq + 1, stop - eq - 1));
        // A ";" is written back only where the input had one.
        if (semi >= 0) result += u';';
        i = stop + 1;
    }
    return result;
}
