/*
 * Formats a rejected row for the user. StageName names the stage; Reason removes leading lines
 * that only name a place in the program; Describe puts the position, column, value and reason
 * together.
 */
#include "base/URowError.h"

#include <QRegularExpression>

QString TRowError::StageName(TRowErrorStage stage) {
    switch (stage) {
        case TRowErrorStage::Read:
            return QStringLiteral("read");
        case TRowErrorStage::Convert:
            return QStringLiteral("convert");
        case TRowErrorStage::Write:
            return QStringLiteral("write");
        case TRowErrorStage::None:
            break;
    }
    return QString();
}

QString TRowError::Reason(const QString& message) {
    // "TSomeClass.Operation name" alone on a line: the program's own bookkeeping.
    static const QRegularExpression place(
        QStringLiteral("^T[A-Z][A-Za-z0-9]*\\.[A-Za-z0-9]+( [^\\r\\n]*)?\\r?\\n"));
    QString text = message;
    // For "TTxtReader.Read\r\nBad quote" the first line is removed, leaving "Bad quote"; a match
    // that would take the whole text stops the loop, so the message never becomes empty this way.
    while (true) {
        const QRegularExpressionMatch m = place.match(text);
        if (!m.hasMatch() || m.capturedLength() == text.size()) break;
        text.remove(0, m.capturedLength());
    }
    return text.trimmed();
}

QString TRowError::Describe() const {
    // A line number, when there is one, is shown instead of the record number.
    QString text = LineNo > 0 ? QStringLiteral("Line ") + QString::number(LineNo)
                              : QStringLiteral("Record ") + QString::number(RecordNo);
    if (ColumnIndex >= 0) {
        // Shown counting from 1: ColumnIndex 2 reads "column 3".
        text += QStringLiteral(", column ") + QString::number(ColumnIndex + 1);
        if (!FieldName.isEmpty()) text += QStringLiteral(" \"") + FieldName + u'"';
        text += QStringLiteral(", value \"") + Value + u'"';
    }
    const QString reason = Reason(Message);
    // A reason that names the line itself (the reader's, for a whole record) says it once.
    if (ColumnIndex < 0 && reason.startsWith(QLatin1String("The record at line "))) return reason;
    // Without a reason the text gives only the position.
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    return text;
}
