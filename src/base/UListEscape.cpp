/*
 * Escapes the items of "|" and "#" lists so that each text reads back exactly as written.
 * EscapeListItem puts a backslash before separators and line breaks and doubles a backslash only
 * where a reader would take it for an escape. SplitEscapedList cuts only at separators that are
 * not escaped and leaves the escapes in each part, so a part can be split again with the other
 * separator before UnescapeListItem restores its text. JoinEscapedList and SplitAndUnescapeList
 * pair these steps for a list with one level.
 */
#include "base/UListEscape.h"

namespace {
constexpr QChar Escape = u'\\';

// The characters a backslash escapes, as written after it.
bool IsEscapable(QChar c) {
    return c == Escape || c == u'|' || c == u'#' || c == u'n' || c == u'r';
}
}  // namespace

QString EscapeListItem(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'|' || c == u'#') {
            result += Escape;
            result += c;
        } else if (c == u'\n') {
            result += QStringLiteral("\\n");
        } else if (c == u'\r') {
            result += QStringLiteral("\\r");
        } else if (c == Escape) {
            // Doubled where the reader would take it for an escape: before an escapable
            // character, and at the end (a separator may follow).
            const bool last = i + 1 == text.size();
            result += Escape;
            // For "a\b" the next character 'b' is not escapable, so one backslash is written; a
            // literal "\n" becomes "\\n" so that it does not read back as a line break.
            if (last || IsEscapable(text.at(i + 1))) result += Escape;
        } else {
            result += c;
        }
    }
    return result;
}

QString UnescapeListItem(const QString& text) {
    // A text without a backslash has nothing to undo and is returned as it stands.
    if (!text.contains(Escape)) return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash is kept as it is, just as EscapeListItem left it single.
        if (c != Escape || i + 1 == text.size() || !IsEscapable(text.at(i + 1))) {
            result += c;
            continue;
        }
        // Both characters are consumed, so "\\n" gives a backslash followed by 'n', not a line
        // break.
        const QChar next = text.at(++i);
        if (next == u'n')
            result += u'\n';
        else if (next == u'r')
            result += u'\r';
        else
            result += next;
    }
    return result;
}

QStringList SplitEscapedList(const QString& text, QChar separator) {
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skipping the escaped character keeps "\|" whole; in "\\|" the pair of backslashes is
        // skipped, so the '|' after them still cuts.
        if (c == Escape && i + 1 < text.size() && IsEscapable(text.at(i + 1))) {
            ++i;
            continue;
        }
        if (c == separator) {
            parts << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The last part is always added, so a trailing separator gives an empty last item.
    parts << text.mid(start);
    return parts;
}

QString JoinEscapedList(const QStringList& items, QChar separator) {
    QString result;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) result += separator;
        result += EscapeListItem(items.at(i));
    }
    return result;
}

QStringList SplitAndUnescapeList(const QString& text, QChar separator) {
    QStringList parts = SplitEscapedList(text, separator);
    for (QString& part : parts) part = UnescapeListItem(part);
    return parts;
}

bool ContainsUnescaped(const QString& text, QChar separator) {
    // More than one part means at least one separator that is not escaped.
    return SplitEscapedList(text, separator).size() > 1;
}
