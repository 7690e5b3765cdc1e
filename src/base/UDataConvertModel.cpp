/*
 * Guesses which kind of session a file holds by searching its text for known section headers.
 */
#include "base/UDataConvertModel.h"

#include "base/UTextFileUtils.h"

QString TDataConvertModel::DetectSessionSection(const QString& fileName) {
    // Lower-casing makes the match ignore case, so "[LOAD]" is found; the table order decides
    // which wins when several headers appear.
    const QString text = ReadTextFileWithBom(fileName).toLower();
    static const struct {
        const char* Header;
        const char* Section;
    } sections[] = {{"[load]", "Load"},
                    {"[unload]", "Unload"},
                    {"[import]", "Import"},
                    {"[export]", "Export"},
                    {"[convert]", "Convert"}};
    for (const auto& s : sections)
        if (text.contains(QLatin1String(s.Header))) return QLatin1String(s.Section);
    return QString();
}
