/*
 * Lets the user name the session, log and batch files of an unattended run, and writes them
 * through a TLogonBatchOptions obtained from the creator. The constructor shows each logon enabled
 * in the options, with its parameters one per line. It also wires the session file field so that
 * choosing a file proposes log and batch names (SessionFileChosen). OK and "Create && Schedule
 * Task" both go through CreateFile, which copies the trimmed fields into the options, validates
 * them and writes the files. OK then opens the script on the desktop, while Schedule hands its
 * path to the creator's schedule hook.
 */
#include "ui/tasks/ULogonBatchFileCreateDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/UBatchOptions.h"
#include "app/ULogonBatchFileCreator.h"
#include "ui/common/UDesktopOpener.h"
#include "ui/common/UErrorReport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"

namespace {
// Every file field is built the same way: an object name, a filter made of "caption|patterns"
// pairs, a default extension, and a width of about 60 average characters.
TFileNameEdit* NewFileEdit(QWidget* parent, const char* name, const QString& filter,
                           const QString& ext, TFileNameEdit::TMode mode) {
    auto* edit = new TFileNameEdit(mode, parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetFilter(filter);
    edit->SetDefaultExt(ext);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 60);
    return edit;
}

// Labels that show option values are selectable, so the user can copy a parameter from them.
QLabel* NewLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Command-line arguments one a line (blanks inside double quotes stay): wrapped at any
// blank, name and value would part.
QString ArgumentLines(const QString& arguments) {
    // Splits at blanks outside double quotes, keeping the quotes in the text; the lines are joined
    // with newlines for a wrapping label.
    QStringList lines;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QChar c = arguments.at(i);
        // A backslash takes the next character with it unexamined, so an escaped quote or blank
        // neither toggles quoting nor splits. A backslash at the very end falls through and is
        // kept as an ordinary character.
        if (c == u'\\' && i + 1 < arguments.size()) {
            current += c;
            current += arguments.at(++i);
            continue;
        }
        // The quote character itself is kept; it only switches whether a blank splits.
        if (c == u'"') quoted = !quoted;
        if (c == u' ' && !quoted) {
            // A run of blanks gives no empty lines. Example: a  b "c d" yields three lines: a, b
            // and "c d".
            if (!current.isEmpty()) lines << current;
            current.clear();
            continue;
        }
        current += c;
    }
    // The last argument has no blank after it, so it is added here.
    if (!current.isEmpty()) lines << current;
    return lines.join(u'\n');
}
}  // namespace

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchFileCreator* creator, QWidget* parent)
    : QDialog(parent), FOptions(creator->NewOptions()) {
    setObjectName(QStringLiteral("LogonBatchFileCreateDlg"));
    setWindowTitle(QStringLiteral("Create Batch File"));
    auto* main = new QVBoxLayout(this);

    // 1. The logons the session file will carry.
    auto* logons = new QFormLayout();
    const QString sourceName = FOptions->GetSourceEntryName();
    const QString destName = FOptions->GetDestEntryName();
    auto* sourceLabel = NewLabel(this, "lblSourceDB");
    auto* sourceParams = NewLabel(this, "lblSourceParams");
    auto* destLabel = NewLabel(this, "lblTargetDB");
    auto* destParams = NewLabel(this, "lblTargetParams");
    // Without an entry name the label's text stays empty.
    if (!sourceName.isEmpty()) sourceLabel->setText(sourceName + QStringLiteral(" (Source DB)"));
    if (!destName.isEmpty()) destLabel->setText(destName + QStringLiteral(" (Target DB)"));
    sourceParams->setText(ArgumentLines(FOptions->GetSourceParams()));
    destParams->setText(ArgumentLines(FOptions->GetDestParams()));
    // A logon that is not enabled is not added to the form, and its label and parameters are
    // hidden.
    if (FOptions->SourceLogonOption)
        logons->addRow(sourceLabel, sourceParams);
    else {
        sourceLabel->hide();
        sourceParams->hide();
    }
    if (FOptions->DestLogonOption)
        logons->addRow(destLabel, destParams);
    else {
        destLabel->hide();
        destParams->hide();
    }
    main->addLayout(logons);

    // 2. The three files.
    auto* files = new QFormLayout();
    FSessionFile = NewFileEdit(this, "edtSessionFile",
                               QStringLiteral("Session files (*.ldr;*.ldm)|*.ldr;*.ldm|"
                                              "All files (*.*)|*.*"),
                               QStringLiteral("ldr"), TFileNameEdit::fmOpenFile);
    FLogFile = NewFileEdit(this, "edtLogFile",
                           QStringLiteral("Log files (*.log)|*.log|All files (*.*)|*.*"),
                           QStringLiteral("log"), TFileNameEdit::fmSaveFile);
    FBatchFile = NewFileEdit(this, "edtBatchFile",
                             QStringLiteral("Batch files (*.sh)|*.sh|All files (*.*)|*.*"),
                             QStringLiteral("sh"), TFileNameEdit::fmSaveFile);
    FSessionFile->SetDialogTitle(QStringLiteral("Session File"));
    FLogFile->SetDialogTitle(QStringLiteral("Log File"));
    FBatchFile->SetDialogTitle(QStringLiteral("Batch File"));
    files->addRow(QStringLiteral("&Session File"), FSessionFile);
    files->addRow(QStringLiteral("&Log File"), FLogFile);
    files->addRow(QStringLiteral("&Batch File"), FBatchFile);
    main->addLayout(files);
    // Only the session field proposes names; editing the log or batch field proposes nothing.
    connect(FSessionFile, &TFileNameEdit::FileNameChanged, this,
            &TLogonBatchFileCreateDlg::SessionFileChosen);

    // 3. The buttons.
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    FSchedule = new QPushButton(QStringLiteral("Create && Schedule &Task"), this);
    FSchedule->setObjectName(QStringLiteral("btnCreateAndSchedule"));
    // The button is enabled only when a schedule hook is set at construction; CreateAndSchedule
    // checks the hook again when clicked.
    FSchedule->setEnabled(bool(TLogonBatchFileCreator::ScheduleHook()));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(FSchedule);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    // Both handlers run inside Guarded, so an exception while validating, writing or opening goes
    // there and not out of the click handler.
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([&] { Ok(); }); });
    connect(FSchedule, &QPushButton::clicked, this,
            [this] { Guarded([&] { CreateAndSchedule(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TLogonBatchFileCreateDlg::~TLogonBatchFileCreateDlg() = default;

void TLogonBatchFileCreateDlg::ProposeFor(const QString& sessionFile) {
    FSessionFile->setText(sessionFile);
    FLogFile->clear();
    FBatchFile->clear();
    // The proposals are cleared together with the fields, so SessionFileChosen sees both fields as
    // free and fills them for the new session file.
    FProposedLog.clear();
    FProposedBatch.clear();
    SessionFileChosen(sessionFile);
}

void TLogonBatchFileCreateDlg::SessionFileChosen(const QString& sessionFile) {
    const QString session = sessionFile.trimmed();
    // A blank session name proposes nothing and leaves both fields as they are.
    if (session.isEmpty()) return;
    // A name the user typed or chose stays.
    if (FLogFile->text().trimmed().isEmpty() || FLogFile->text() == FProposedLog) {
        FProposedLog = TLogonBatchFileCreator::ProposedLogFile(session);
        FLogFile->setText(FProposedLog);
    }
    if (FBatchFile->text().trimmed().isEmpty() || FBatchFile->text() == FProposedBatch) {
        FProposedBatch = TLogonBatchFileCreator::ProposedBatchFile(session);
        FBatchFile->setText(FProposedBatch);
    }
}

bool TLogonBatchFileCreateDlg::CreateFile() {
    // The trimmed names go into the options before Validate, so the check sees exactly what Write
    // will use.
    FOptions->SessionFile = FSessionFile->text().trimmed();
    FOptions->LogFile = FLogFile->text().trimmed();
    FOptions->BatchFile = FBatchFile->text().trimmed();
    if (!FOptions->Validate()) {
        Messages().Show(FOptions->ErrorMessage);
        // ErrorField names the field that failed. A name that matches none of the three fields
        // still shows the message but moves no focus.
        TFileNameEdit* field = FOptions->ErrorField == QLatin1String("SessionFile") ? FSessionFile
                               : FOptions->ErrorField == QLatin1String("LogFile")   ? FLogFile
                               : FOptions->ErrorField == QLatin1String("BatchFile") ? FBatchFile
                                                                                    : nullptr;
        if (field) field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The files are written only after validation has passed.
    FOptions->Write();
    Messages().Show(QStringLiteral("File ") + FOptions->BatchFile + QStringLiteral(" Created."));
    return true;
}

void TLogonBatchFileCreateDlg::Ok() {
    if (!CreateFile()) return;
    // The script in the user's editor.
    OpenFileWithDesktop(FOptions->BatchFile);
    accept();
}

void TLogonBatchFileCreateDlg::CreateAndSchedule() {
    // Without a hook nothing is created, and CreateFile is not run.
    if (!TLogonBatchFileCreator::ScheduleHook() || !CreateFile()) return;
    // The dialog is accepted before the hook is called, and the hook receives the path of the
    // batch file just written.
    accept();
    TLogonBatchFileCreator::ScheduleHook()(FOptions->BatchFile);
}
