/*
 * Implements the exception's narrow text and helpers that pull a message, or its last meaningful
 * line, from any std::exception.
 */
#include "base/UException.h"

const char* Exception::what() const noexcept {
    if (FUtf8.empty()) FUtf8 = FMessage.toStdString();
    return FUtf8.c_str();
}

QString ExceptionMessage(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e)) return own->Message();
    return QString::fromLocal8Bit(e.what());
}

QString ExceptionReason(const std::exception& e) {
    const QString message = ExceptionMessage(e);
    qsizetype end = message.size();
    while (end > 0) {
        qsizetype start = end;
        while (start > 0 && message.at(start - 1) != u'\n' && message.at(start - 1) != u'\r')
            --start;
        const QString line = message.mid(start, end - start).trimmed();
        if (!line.isEmpty()) return line;
        // Lines are scanned from the end; for "Step 2\nDisk full\n" the empty last line is skipped
        // and "Disk full" is answered.
        end = start - 1;
    }
    return QString();
}
