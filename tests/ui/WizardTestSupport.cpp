#include "tests/ui/WizardTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "app/UDBConvertApp.h"
#include "db/UDBLogon.h"
#include "db/UDBObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "tests/common/DbTestSupport.h"
#include "tests/common/TestSupport.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/destination/UFieldMapView.h"
#include "ui/wizard/frame/UConvertWizardDlg.h"

TDBObjectFactory* LogonSqliteFile(const QString& database) {
    TDBConvertApp* app = TDBConvertApp::DBConvertApp();
    TDBObjectFactory* factory =
        app->ReplaceDBObjectFactory(app->DestDBObjectFactory(), QStringLiteral("Sqlite"));
    factory->GetLogon()->LogonFromCmdParams({QStringLiteral("sqlite_database=") + database});
    return factory;
}

TDBObjectFactory* LogonDb2TestServer() {
    TDBConvertApp* app = TDBConvertApp::DBConvertApp();
    TDBObjectFactory* factory = app->DestDBObjectFactory();
    factory->GetLogon()->LogonFromCmdParams(Db2TestCmdParams());
    return factory;
}

std::unique_ptr<TConvertWizard> ShowWizard(const QString& convertType) {
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromName(convertType);
    std::unique_ptr<TConvertWizard> wizard;
    if (options->IsNTo1())
        wizard = std::make_unique<TNTo1Wizard>(std::move(options));
    else {
        options->SourceStoreType = QStringLiteral("File");
        wizard = std::make_unique<T1To1Wizard>(std::move(options));
    }
    wizard->Create();
    wizard->Show();
    QApplication::setActiveWindow(wizard->Dialog());
    return wizard;
}

std::unique_ptr<TConvertWizard> ShowWizardOnSession(const QString& path) {
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    std::unique_ptr<TConvertWizard> wizard;
    if (options->IsNTo1())
        wizard = std::make_unique<TNTo1Wizard>(std::move(options));
    else
        wizard = std::make_unique<T1To1Wizard>(std::move(options));
    wizard->Create();
    wizard->ShowSession(path);
    QApplication::setActiveWindow(wizard->Dialog());
    return wizard;
}

void ChooseFile(TFileNameEdit* edit, const QString& path) {
    TFileNameEdit::TChooser previous = TFileNameEdit::Chooser();
    TFileNameEdit::Chooser() = [path](TFileNameEdit*) { return path; };
    edit->Browse();
    TFileNameEdit::Chooser() = previous;
}

void TypeFileName(TFileNameEdit* edit, const QString& path) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, path);
    Q_EMIT edit->editingFinished();
}

void PickItem(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    if (index < 0)
        throw EWidgetNotFound("no item " + text.toStdString() + " in " +
                              combo->objectName().toStdString());
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

void ClickNext(TConvertWizard& wizard) {
    wizard.CurrentPage()->NextButton()->click();
    wizard.WaitForRuns();
}

void StartNext(TConvertWizard& wizard) {
    wizard.CurrentPage()->NextButton()->click();
}

void ClickBack(TConvertWizard& wizard) {
    wizard.CurrentPage()->BackButton()->click();
}

QStringList MapRows(QTableWidget* grid) {
    QStringList rows;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* name = grid->item(row, TFieldMapView::colFileColumn);
        const QTableWidgetItem* field = grid->item(row, TFieldMapView::colTableField);
        rows << (name ? name->text() : QString()) + QStringLiteral("->") +
                    (field ? field->text() : QString());
    }
    return rows;
}

QStringList HeaderTexts(QTableWidget* grid) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const QTableWidgetItem* item = grid->horizontalHeaderItem(c);
        texts << (item ? item->text() : QString());
    }
    return texts;
}
