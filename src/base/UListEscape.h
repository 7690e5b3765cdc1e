#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Lists of texts kept in one value of a session file: column names joined by "|", the
// destination fields as "name#type#format#null text" items joined by "|".
//
// A text that holds a separator ("|" or "#") or a line break has it written with a
// backslash in front ("\|", "\#", "\n", "\r"); a backslash is doubled only where it would
// otherwise read as one of these ("a\b" stays "a\b", "a\" at a text's end becomes "a\\").
// So every text comes back as it was written, and a text without these characters is
// written as it stands: files written before read as they always did, unless a backslash
// in them stood before "|", "#", "\", "n" or "r".

// The text with its separators, line breaks and ambiguous backslashes escaped.
QString EscapeListItem(const QString& text);
// The escapes undone; a backslash before any other character, or at the end, stays.
QString UnescapeListItem(const QString& text);
// Cuts at every separator that is not escaped; the parts keep their escapes (for a list
// whose items are lists themselves). An empty text gives one empty part.
QStringList SplitEscapedList(const QString& text, QChar separator);
// The items escaped and joined.
QString JoinEscapedList(const QStringList& items, QChar separator);
// Cut at unescaped separators, each part unescaped.
QStringList SplitAndUnescapeList(const QString& text, QChar separator);
// Whether the text holds the separator outside an escape.
bool ContainsUnescaped(const QString& text, QChar separator);
