/*
 * Sends what a run reports to a log file. Output appends each text as a line when FileName is set.
 * Bind hooks a convert outputer's five handlers onto its status. The log outputer writes errors,
 * messages and an end-of-item summary. Bind needs SetStatus first; without a status it attaches
 * nothing.
 */
#include "engine/UOutputer.h"

#include "base/ULogger.h"
#include "engine/UConvertStatus.h"
#include "engine/UProgressMonitor.h"

void TOutputer::Output(const QString& text) {
    if (!FileName.isEmpty()) AppendLineToFile(FileName, text);
}

void TConvertOutputer::Bind() {
    if (!FStatus) return;
    FStatus->OnError = [this](TConvertStatus*) { OnStatusError(); };
    FStatus->OnMessage = [this](TConvertStatus*) { OnStatusMessage(); };
    FStatus->OnStart = [this](TConvertStatus*) { OnStatusStart(); };
    FStatus->OnEnd = [this](TConvertStatus*) { OnStatusEnd(); };
    FStatus->OnProgress = [this](TConvertStatus*) { OnStatusProgress(); };
}

void TLogConvertOutputer::OnStatusError() {
    Output(Status()->ErrorText);
}

void TLogConvertOutputer::OnStatusMessage() {
    Output(Status()->Message);
}

void TLogConvertOutputer::OnStatusEnd() {
    TConvertStatus* status = Status();
    // With 1500 converted rows over 83456 ms this reads "1500 records    Elapsed: 00:01:23.456"; 3
    // errors then add ".  3 rows can not convert."
    QString text = QString::number(status->ConvertedRows) + QStringLiteral(" records") +
                   QStringLiteral("    Elapsed: ") +
                   DurationTextLong(status->EndTick - status->StartTick);
    if (status->ErrorCount > 0)
        text += QStringLiteral(".  ") + QString::number(status->ErrorCount) +
                QStringLiteral(" rows can not convert.");
    if (!status->SourceDesc.isEmpty() && !status->DestDesc.isEmpty()) {
        Output(status->SourceDesc);
        Output(status->DestDesc);
    }
    Output(text);
}
