/*
 * String helpers for settings and SQL: trimming and splitting text, taking the text around a
 * marker, reading and writing name=value entries in a string list, appending a quoted field to a
 * line, and skipping SQL quotes and comments. The name=value functions build on each other:
 * ValueOfName and SetValueOfName find the entry through IndexOfName and take it apart with
 * ValueOfEntry and NameOfEntry. None of the functions keeps state between calls.
 */
#include "base/UStrUtils.h"

// Every code unit at or below the space counts as blank, so tabs, CR, LF and other control
// characters are cut too: "\t ab \r\n" gives "ab". When nothing is cut, the text itself is
// answered.
QString TrimText(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).unicode() <= u' ') ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ') --end;
    if (start == 0 && end == text.size()) return text;
    return text.mid(start, end - start);
}

QStringList Split(const QString& text, const QString& delimiter) {
    // Only the two ends of the whole text are trimmed, never the parts: " a, b " cut at "," gives
    // "a" and " b".
    const QString whole = TrimText(text);
    QStringList parts;
    // An empty delimiter would match at every position, so the trimmed text comes back as the only
    // part.
    if (delimiter.isEmpty()) {
        parts << whole;
        return parts;
    }
    qsizetype from = 0;
    for (;;) {
        qsizetype at = whole.indexOf(delimiter, from);
        // With no delimiter left, the rest becomes the last part, so a trailing delimiter gives an
        // empty last part: "a,b," gives "a", "b", "".
        if (at < 0) {
            parts << whole.mid(from);
            break;
        }
        parts << whole.mid(from, at - from);
        // The scan goes on after the delimiter, so two delimiters side by side give an empty part
        // between them.
        from = at + delimiter.size();
    }
    return parts;
}

QString TextBefore(const QString& text, const QString& sub) {
    qsizetype at = text.indexOf(sub);
    return at < 0 ? QString() : text.left(at);
}

QString TextAfter(const QString& text, const QString& sub) {
    qsizetype at = text.indexOf(sub);
    return at < 0 ? QString() : text.mid(at + sub.size());
}

QString NameOfEntry(const QString& entry) {
    qsizetype eq = entry.indexOf(u'=');
    return eq < 0 ? entry : entry.left(eq);
}

QString ValueOfEntry(const QString& entry) {
    qsizetype eq = entry.indexOf(u'=');
    return eq < 0 ? QString() : entry.mid(eq + 1);
}

int IndexOfName(const QStringList& list, const QString& name) {
    for (int i = 0; i < list.size(); ++i) {
        const QString& entry = list.at(i);
        qsizetype eq = entry.indexOf(u'=');
        // An entry without '=' has no name and never matches, even when the whole entry equals the
        // name.
        if (eq < 0) continue;
        // The name part is compared as a view, so no copy is made for each entry.
        if (QStringView(entry).left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

QString ValueOfName(const QStringList& list, const QString& name) {
    int i = IndexOfName(list, name);
    return i < 0 ? QString() : ValueOfEntry(list.at(i));
}

void SetValueOfName(QStringList& list, const QString& name, const QString& value) {
    int i = IndexOfName(list, name);
    // An empty value removes the entry. A new name is appended as name=value. An existing entry
    // keeps its own spelling of the name and only its value changes: "Host=a" set with "HOST" and
    // "b" becomes "Host=b".
    if (value.isEmpty()) {
        if (i >= 0) list.removeAt(i);
    } else if (i < 0)
        list << name + u'=' + value;
    else
        list[i] = NameOfEntry(list.at(i)) + u'=' + value;
}

void AppendQuotedField(QString& line, QStringView text, const QString& quote,
                       bool removeLineBreaks) {
    // Quotes are doubled only when the quote is the double quote. Any other quote character inside
    // the text is copied as it is.
    const bool doubleQuotes = quote == QLatin1String("\"");
    line += quote;
    // There is nothing to escape or replace, so the text is appended in one piece.
    if (!doubleQuotes && !removeLineBreaks) {
        line += text;
    } else {
        line.reserve(line.size() + text.size() + 2);
        for (QChar ch : text) {
            if (doubleQuotes && ch == u'"') {
                line += QStringLiteral("\"\"");
            } else if (removeLineBreaks && ch == u'\r') {
                line += u' ';
            } else if (removeLineBreaks && ch == u'\n') {
                // dropped: a CR LF pair becomes one space
            } else {
                line += ch;
            }
        }
    }
    line += quote;
}

qsizetype SkipSqlQuoteOrComment(QStringView text, qsizetype i) {
    const qsizetype n = text.size();
    // No quote or comment can start at or past the end, so i comes back unchanged.
    if (i + 1 > n) return i;
    const QChar c = text.at(i);
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < n) {
            if (text.at(j) == c) {
                // A doubled quote stands for one quote inside the text. Both are skipped and the
                // scan goes on: in 'it''s' the text ends after the s.
                if (j + 1 < n && text.at(j + 1) == c) {
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        // j is at the closing quote, or at n when the text is never closed. qMin keeps the answer
        // at n or below.
        return qMin(j + 1, n);
    }
    if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
        // The LF is part of the comment, so the answer is the start of the next line.
        const qsizetype j = text.indexOf(u'\n', i);
        return j < 0 ? n : j + 1;
    }
    if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
        const qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}
