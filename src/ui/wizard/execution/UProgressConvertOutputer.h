#pragma once

#include <QPlainTextEdit>
#include <QPointer>
#include <memory>

#include "engine/UOutputer.h"

class QLabel;
class QProgressBar;
class TGUIProgressMonitor;

// The outputer of the execution page: the item's progress on the page's bar and labels
// (through its monitor), every output line in the page's message list and in the log file.
class TProgressConvertOutputer : public TConvertOutputer {
public:
    TProgressConvertOutputer();
    ~TProgressConvertOutputer() override;

    // The bar, the status label, the message list, the percent label and the notice label.
    void AttachControls(QProgressBar* bar, QLabel* status, QPlainTextEdit* output, QLabel* percent,
                        QLabel* message);
    TGUIProgressMonitor* Monitor() const { return FMonitor.get(); }
    QPlainTextEdit* OutputList() const { return FOutput; }

    // The output box shows this many row errors of a run; the rest go to the log file only,
    // after one line that says so (MoreErrorsText).
    static constexpr int MaxShownErrors = 100;
    static QString MoreErrorsText();
    void OnStatusError() override;
    void OnStatusMessage() override {}
    // Total, step (about a hundred updates, capped by the application's limit), 0 shown.
    void OnStatusStart() override;
    // The rows and the elapsed time; a notice when there were errors or a stop message.
    void OnStatusEnd() override;
    void OnStatusProgress() override;

    // A new line of the message list, then the log file.
    void Output(const QString& text) override;
    // The message list and the monitor emptied.
    void Clear() override;

private:
    std::unique_ptr<TGUIProgressMonitor> FMonitor;
    QPointer<QPlainTextEdit> FOutput;
    int FShownErrors = 0;
};
