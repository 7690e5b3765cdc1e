// Every dialog of the main window as a user first sees it: nothing cut, and a picture of
// each under the build folder to look at.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <functional>
#include <memory>

#include "app/UConvertApp.h"
#include "db/UDBLogonForm.h"
#include "db/UDBObjectFactory.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/common/UFileViewerForm.h"
#include "ui/common/ULogViewerForm.h"
#include "ui/common/UTabRenameDlg.h"
#include "ui/common/UTextViewerForm.h"
#include "ui/createtable/UCreateTableDlg.h"
#include "ui/logon/UConfigCliDlg.h"
#include "ui/mainwindow/UAboutBox.h"
#include "ui/mainwindow/UDBInfoDlg.h"
#include "ui/mainwindow/ULoadOptionDlg.h"
#include "ui/mainwindow/UStartTaskDlg.h"
#include "ui/query/USqlMessageForm.h"
#include "ui/query/UViewDataForm.h"
#include "ui/tasks/ULogonBatchFileCreateDlg.h"
#include "ui/wizard/source/USelectSourceFileTypeDlg.h"

namespace {

class DialogsLayoutTest : public TUiTest {};

TEST_F(DialogsLayoutTest, EveryDialogShowsItsCaptionsWhole) {
    App();
    const std::pair<const char*, std::function<QDialog*()>> dialogs[] = {
        {"start-dialog", [] { return new TStartTaskDlg(); }},
        {"select-convert-type", [] { return new TSelectSourceFileTypeDlg(); }},
        {"options", [] { return new TLoadOptionDlg(); }},
        {"database-information", [] { return new TDBInfoDlg(); }},
        {"log", [] { return new TLogViewerForm(); }},
        {"about", [] { return new TAboutBox(); }},
        {"rename-tab", [] { return new TTabRenameDlg(); }},
        {"configure-cli", [] { return new TConfigCliDlg(); }},
        {"create-table", [] { return new TCreateTableDlg(); }},
        {"sql-message", [] { return new TSqlMessageForm(); }},
        {"text-viewer", [] { return new TTextViewerForm(); }},
        {"file-viewer", [] { return new TFileViewerForm(); }},
        {"view-data", [] { return new TViewDataForm(); }},
        {"create-batch-file",
         [] {
             auto* dialog =
                 new TLogonBatchFileCreateDlg(TConvertApp::ConvertApp()->BatchFileCreator());
             dialog->ProposeFor(QStringLiteral("/home/user/Documents/Tavrine2/daily.ldr"));
             return dialog;
         }},
    };
    for (const auto& [name, make] : dialogs) {
        // The unique_ptr deletes each dialog at the end of its pass, so only one dialog is open
        // while it is checked and pictured.
        std::unique_ptr<QDialog> dialog(make());
        dialog->show();
        // The 20 ms wait runs the event loop so the show and layout events are handled before any
        // widget size is checked.
        QTest::qWait(20);
        // The trace is set inside the loop body, so a failure in the check below carries this
        // dialog's name.
        SCOPED_TRACE(name);
        ExpectNothingCut(dialog.get());
        // The picture's name comes from the entry's name, e.g. "about" gives "dialog-about".
        SaveWindowPicture(dialog.get(), QStringLiteral("dialog-") + QLatin1String(name));
    }
    // The logon dialogs of the three kinds, the SSH fields shown where there are some.
    for (const char* kind : {"DB2", "Postgres", "Sqlite"}) {
        // The factory builds one form for the kind; the unique_ptr owns it and deletes it at the
        // end of the pass.
        std::unique_ptr<TDBLogonForm> form(TDBObjectFactory::CreateLogonForm(QLatin1String(kind)));
        // The dialog pointer is only a cast view of the owned form and is never deleted itself.
        auto* dialog = dynamic_cast<QDialog*>(form.get());
        // If a kind's form is not a QDialog, the assertion ends the whole test here.
        ASSERT_TRUE(dialog);
        form->SetFormUseMode(fumSingleLogon);
        // findChild returns null for a kind with no "chkUseSSH" box, so that kind is pictured as
        // it is.
        if (auto* ssh = dialog->findChild<QCheckBox*>(QStringLiteral("chkUseSSH")))
            ssh->setChecked(true);
        dialog->show();
        QTest::qWait(20);
        SCOPED_TRACE(kind);
        ExpectNothingCut(dialog);
        // e.g. kind "Sqlite" gives "dialog-logon-Sqlite".
        SaveWindowPicture(dialog, QStringLiteral("dialog-logon-") + QLatin1String(kind));
    }
}

}  // namespace
