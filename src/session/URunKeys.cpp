/*
 * Checks a session section for a required key under any of its alternative names, and words the
 * problem after the first name when none of them has a nonblank value.
 */
#include "session/URunKeys.h"

#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"

QString MissingRunKey(const QString& fileName, const QString& section, const QStringList& names) {
    const TMyIniFile ini(fileName);
    for (const QString& name : names)
        if (!TrimText(ini.ReadString(section, name, QString())).isEmpty()) return QString();
    const QString name = names.value(0);
    if (ini.ValueExists(section, name))
        return QStringLiteral("its key \"") + name + QStringLiteral("\" has no value");
    return QStringLiteral("it lacks the key \"") + name + u'"';
}
