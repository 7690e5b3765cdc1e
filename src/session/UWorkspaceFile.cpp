#include "session/UWorkspaceFile.h"

#include "base/UTextFileUtils.h"

QStringList ReadWorkspaceFile(const QString& path) {
    const QString text = ReadTextFileWithBom(path);
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Lines end at CR LF, LF or CR; a break at the very end opens no further line.
    while (start < size) {
        qsizetype end = start;
        while (end < size && text.at(end) != u'\n' && text.at(end) != u'\r') ++end;
        lines << text.mid(start, end - start);
        if (end < size && text.at(end) == u'\r' && end + 1 < size && text.at(end + 1) == u'\n')
            ++end;
        start = end + 1;
    }
    return lines;
}
