#pragma once

#include <QString>
#include <QStringList>

// What a stored session needs before it can run: each options class names the keys it
// cannot do without (the older names a key may be stored under as alternatives), and a run
// refuses a session file that lacks one, naming it, instead of running on defaults.

// Empty when one of `names` is in the section with a value; otherwise the problem, naming the
// first of them: "its key \"SourceDelimiter\" has no value" or "it lacks the key
// \"SourceDelimiter\"".
QString MissingRunKey(const QString& fileName, const QString& section, const QStringList& names);
