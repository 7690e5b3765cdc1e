#pragma once

#include <QString>
#include <QStringList>

// Text helpers whose exact behaviour saved values depend on.

// Trims the whole text, then cuts at every delimiter; the parts keep their blanks and
// the last part is added even when empty ("" gives one empty part).
QStringList Split(const QString& text, const QString& delimiter);

// The text before / after the first occurrence of sub; empty when sub does not occur.
QString TextBefore(const QString& text, const QString& sub);
QString TextAfter(const QString& text, const QString& sub);

// Blanks (and control characters up to space) removed at both ends, as the platform's Trim.
QString TrimText(const QString& text);

// "name=value" list helpers with the platform's convention: the name is the text before
// the first "=", compared without regard to letter case; the first match wins.
QString ValueOfName(const QStringList& list, const QString& name);
int IndexOfName(const QStringList& list, const QString& name);
// Setting an empty value removes the entry.
void SetValueOfName(QStringList& list, const QString& name, const QString& value);
QString NameOfEntry(const QString& entry);
QString ValueOfEntry(const QString& entry);

// Windows-style CR LF line end.
inline const QString CRLF = QStringLiteral("\r\n");

// Appends quote + text + quote to line: a double quote inside is doubled when it is the
// quote; with removeLineBreaks a CR becomes a space and a LF is dropped.
void AppendQuotedField(QString& line, QStringView text, const QString& quote,
                       bool removeLineBreaks);

// When a quoted text or name ('...' or "...", a doubled quote staying inside), a "--"
// comment (to the line end) or a "/* */" comment starts at i of SQL text: the position
// just after it (the text's size when it runs to the end); otherwise i.
qsizetype SkipSqlQuoteOrComment(QStringView text, qsizetype i);
