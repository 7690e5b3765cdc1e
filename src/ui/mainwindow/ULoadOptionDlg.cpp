/*
 * Edits the default field type, the log detail, the default logon kind and the daily update check.
 * Execute loads the current values for a database kind and then runs the dialog. OK calls Accept,
 * which writes every value to the config file, applies the log level and the reminder flag at
 * once, and closes the dialog. When loading fails, Execute returns false without showing anything.
 */
#include "ui/mainwindow/ULoadOptionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "base/UAppConfig.h"
#include "base/UAppFolders.h"
#include "base/UDebugHelper.h"
#include "db/UDBKinds.h"
#include "db/UDBObjectFactory.h"
#include "db/UTableCreator.h"
#include "diagnostics/UUpdateCheck.h"
#include "ui/common/UErrorReport.h"
#include "ui/logon/UDBFacade.h"

TLoadOptionDlg::TLoadOptionDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoadOptionDlg"));
    setWindowTitle(QStringLiteral("Options"));
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    // A field with its caption (the caption's mnemonic moves to it), and a line under it
    // that says what it is for.
    const auto addField = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        // The buddy link makes the caption's &-mnemonic move focus to the field.
        label->setBuddy(field);
        form->addRow(label, field);
    };
    const auto addHint = [&](const QString& name, const QString& text) {
        auto* hint = new QLabel(text, this);
        hint->setObjectName(name);
        hint->setWordWrap(true);
        // An empty caption puts the hint in the field column, under its field.
        form->addRow(QString(), hint);
    };
    FFieldType = new QComboBox(this);
    FFieldType->setObjectName(QStringLiteral("cbbDefaultFieldType"));
    // Editable, so a type missing from the creator's list can be typed in; Accept saves the typed
    // text, trimmed.
    FFieldType->setEditable(true);
    FFieldType->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    addField(QStringLiteral("Default &Field Type"), FFieldType);
    addHint(QStringLiteral("lblFieldTypeHint"),
            QStringLiteral("The column type that a new table proposes for the text fields of a "
                           "source file; numbers and dates get types of their own."));
    FLogLevel = new QComboBox(this);
    FLogLevel->setObjectName(QStringLiteral("cbbLogLevel"));
    FLogLevel->addItems(TDebugHelper::LevelNames());
    addField(QStringLiteral("Log &Detail"), FLogLevel);
    addHint(QStringLiteral("lblLogLevelHint"),
            QStringLiteral("What Help > Show Log and error reports keep: everything (Debug) "
                           "down to errors alone."));
    FDefaultKind = new QComboBox(this);
    FDefaultKind->setObjectName(QStringLiteral("cbbDefaultDBType"));
    // The first item's data is an empty string, which is what gets saved when "The last one used"
    // is chosen.
    FDefaultKind->addItem(QStringLiteral("The last one used"), QString());
    for (const QString& kind : TDBKinds::Names())
        if (TDBFacade::HasLogonForm(kind)) FDefaultKind->addItem(kind, kind);
    addField(QStringLiteral("Logon &Kind"), FDefaultKind);
    FCheckUpdate =
        new QCheckBox(QStringLiteral("Look for a new &version at start (once a day)"), this);
    FCheckUpdate->setObjectName(QStringLiteral("chkCheckUpdate"));
    form->addRow(QString(), FCheckUpdate);
    auto* folder = new QLabel(QDir::toNativeSeparators(GetTavrineDataFolder()), this);
    folder->setObjectName(QStringLiteral("lblDataFolder"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QStringLiteral("Data Folder"), folder);
    auto* file = new QLabel(
        QStringLiteral("Saved in ") + QDir::toNativeSeparators(GetConfigFilePath()) + u'.', this);
    file->setObjectName(QStringLiteral("lblConfigFile"));
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString(), file);
    main->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Accept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The stretch keeps the buttons at the bottom when the dialog is taller than the form.
    main->addStretch(1);
    main->addWidget(buttons);
}

bool TLoadOptionDlg::Execute(const QString& kind) {
    bool ready = false;
    Guarded([&] {
        // The object is owned by the unique_ptr whether or not it is a TTableCreator.
        std::unique_ptr<TObject> object(TDBObjectFactory::CreateTableCreator(kind));
        auto* creator = dynamic_cast<TTableCreator*>(object.get());
        FFieldType->clear();
        // Returning here leaves ready false, so a kind without a table creator shows no dialog.
        if (!creator) return;
        FFieldType->addItems(creator->TypeNames);
        // The creator's default (the saved one when set), selected when it is offered.
        FFieldType->setCurrentIndex(int(creator->TypeNames.indexOf(creator->DefaultType)));
        // With no match the edit text is blanked explicitly, so OK would save an empty default
        // type.
        if (FFieldType->currentIndex() < 0) FFieldType->setEditText(QString());
        FLogLevel->setCurrentIndex(
            int(TDebugHelper::LevelNames().indexOf(TDebugHelper::LevelName())));
        FDefaultKind->setCurrentIndex(
            qMax(0, FDefaultKind->findData(AppConfig().Value(QStringLiteral("General"),
                                                             QStringLiteral("DefaultDBType")))));
        // The box is checked unless reminders were turned off or the config holds "0"; a missing
        // value counts as on.
        FCheckUpdate->setChecked(
            !TUpdateCheck::NotNotifyUpdate() &&
            AppConfig().Value(QStringLiteral("General"), QStringLiteral("CheckUpdate")) !=
                QLatin1String("0"));
        ready = true;
    });
    // The dialog runs only when loading succeeded; true means the user confirmed and Accept
    // reached accept().
    return ready && exec() == QDialog::Accepted;
}

void TLoadOptionDlg::Accept() {
    Guarded([&] {
        // Called for its effect of creating the folder before the config file is written into it.
        GetTavrineDataFolder();  // the file's folder, created when missing
        const QString config = GetConfigFilePath();
        AppConfig().SaveDefaultFieldType(config, FFieldType->currentText().trimmed());
        const QString general = QStringLiteral("General");
        AppConfig().SaveValue(config, general, QStringLiteral("LogLevel"),
                              FLogLevel->currentText());
        // The new level takes effect at once, not only at the next start.
        TDebugHelper::SetLevelName(FLogLevel->currentText());
        AppConfig().SaveValue(config, general, QStringLiteral("DefaultDBType"),
                              FDefaultKind->currentData().toString());
        const bool check = FCheckUpdate->isChecked();
        AppConfig().SaveValue(config, general, QStringLiteral("CheckUpdate"),
                              check ? QStringLiteral("1") : QStringLiteral("0"));
        // The answer "Do not remind me again" of the update notice follows the box too.
        TUpdateCheck::SetNotNotifyUpdate(!check);
        // accept() comes last inside the guard, so a save that throws keeps the dialog open.
        accept();
    });
}
