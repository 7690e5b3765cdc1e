/*
 * Holds the run's settings: how many errors are allowed and the log file. The view proposes a log
 * file named after today's date in the data folder. Each time the file name changes, the view
 * checks that the file is not the session file and can be opened for appending, and clears the
 * name if either check fails. The controller creates the view from its UI package and copies both
 * values between the view and TConvertMiscOptions.
 */
#include "ui/wizard/execution/UConvertMiscController.h"

#include <QDate>
#include <QFile>
#include <QSpinBox>

#include "base/UAppFolders.h"
#include "base/UTextFileUtils.h"
#include "session/UConvertMiscOptions.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/execution/UConvertMiscUIPackage.h"

TConvertMiscView::TConvertMiscView(TConvertMiscUIPackage* package)
    : FErrors(package->ErrorsToAllow()), FLogFile(package->LogFile()) {
    FLogFile->SetTypingAllowed(false);
    FErrors->setValue(TConvertMiscOptions::DefaultErrorsToAllow);
    // The proposed name is set with view events off and before the watches below are connected, so
    // building the view reports no change.
    Guarded([&] {
        TViewEventsOff off(this);
        FLogFile->setText(ProposedLogFile());
    });
    Watch(FErrors, QStringLiteral("Change"), &QSpinBox::valueChanged,
          [this] { FireChange(FErrors); });
    Watch(FLogFile, QStringLiteral("Change"), &TFileNameEdit::FileNameChanged, [this] {
        CheckLogFile();
        FireChange(FLogFile);
    });
}

QString TConvertMiscView::ProposedLogFile() {
    // The name uses the yyyyMMdd pattern, so each day gets its own log file. The folder string is
    // joined directly to that name.
    return GetTavrineDataFolder() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

bool TConvertMiscView::CheckLogFile() {
    const QString name = FLogFile->text().trimmed();
    // An empty name is accepted, and nothing is opened.
    if (name.isEmpty()) return true;
    // When SessionFile is unset, the session-file check is skipped.
    if (SessionFile && SameFilePath(name, SessionFile())) {
        Messages().Show(QStringLiteral("The log file can not be the session file \"") + name +
                        QStringLiteral("\", please select another file."));
        // The name is cleared with events off, so clearing it does not run this check and
        // FireChange again.
        TViewEventsOff off(this);
        FLogFile->clear();
        return false;
    }
    QFile file(name);
    // Opening for append creates a missing file without truncating an existing log. QFile closes
    // the file when it goes out of scope.
    if (file.open(QIODevice::Append)) return true;
    Messages().Show(QStringLiteral("Can not create log file \"") + name + QStringLiteral("\": ") +
                    file.errorString() + QStringLiteral(", please select another file."));
    TViewEventsOff off(this);
    FLogFile->clear();
    return false;
}

TConvertMiscOptions* TConvertMiscController::MiscOptions() const {
    return dynamic_cast<TConvertMiscOptions*>(FOptions);
}

TConvertMiscView* TConvertMiscController::MiscView() const {
    return static_cast<TConvertMiscView*>(View());
}

TDataConvertView* TConvertMiscController::CreateView() {
    return new TConvertMiscView(
        CastPackage<TConvertMiscUIPackage>(FPackage, "TConvertMiscUIPackage"));
}

QString TConvertMiscController::CurrentLogFile() const {
    // The view's live text is used when the view exists. Otherwise the saved option is returned,
    // and an empty string when there are no options.
    if (TConvertMiscView* view = MiscView()) return view->LogFile()->text().trimmed();
    return MiscOptions() ? MiscOptions()->LogFile : QString();
}

void TConvertMiscController::SaveControls() {
    TConvertMiscOptions* options = MiscOptions();
    if (!options) return;
    options->ErrorsToAllow = MiscView()->ErrorsToAllow()->value();
    // The name is trimmed here, as in CheckLogFile and CurrentLogFile, so surrounding spaces never
    // reach the options.
    options->LogFile = MiscView()->LogFile()->text().trimmed();
}

void TConvertMiscController::LoadControls() {
    TConvertMiscOptions* options = MiscOptions();
    if (!options) return;
    MiscView()->ErrorsToAllow()->setValue(options->ErrorsToAllow);
    MiscView()->LogFile()->setText(options->LogFile);
}
