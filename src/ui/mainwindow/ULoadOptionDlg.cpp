#include "ui/mainwindow/ULoadOptionDlg.h"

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
#include "db/UDBObjectFactory.h"
#include "db/UTableCreator.h"
#include "ui/common/UErrorReport.h"

TLoadOptionDlg::TLoadOptionDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoadOptionDlg"));
    setWindowTitle(QStringLiteral("Options"));
    auto* main = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    FFieldType = new QComboBox(this);
    FFieldType->setObjectName(QStringLiteral("cbbDefaultFieldType"));
    FFieldType->setEditable(true);
    FFieldType->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    auto* label = new QLabel(QStringLiteral("Default &Field Type"), this);
    label->setBuddy(FFieldType);
    form->addRow(label, FFieldType);
    // What the one field is for, and where the settings go.
    auto* hint = new QLabel(
        QStringLiteral("The column type that a new table proposes for the text fields of a "
                       "source file; numbers and dates get types of their own."),
        this);
    hint->setObjectName(QStringLiteral("lblFieldTypeHint"));
    hint->setWordWrap(true);
    form->addRow(QString(), hint);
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
    main->addStretch(1);
    main->addWidget(buttons);
}

bool TLoadOptionDlg::Execute(const QString& kind) {
    bool ready = false;
    Guarded([&] {
        std::unique_ptr<TObject> object(TDBObjectFactory::CreateTableCreator(kind));
        auto* creator = dynamic_cast<TTableCreator*>(object.get());
        FFieldType->clear();
        if (!creator) return;
        FFieldType->addItems(creator->TypeNames);
        // The creator's default (the saved one when set), selected when it is offered.
        FFieldType->setCurrentIndex(int(creator->TypeNames.indexOf(creator->DefaultType)));
        if (FFieldType->currentIndex() < 0) FFieldType->setEditText(QString());
        ready = true;
    });
    return ready && exec() == QDialog::Accepted;
}

void TLoadOptionDlg::Accept() {
    Guarded([&] {
        GetTavrineDataFolder();  // the file's folder, created when missing
        AppConfig().SaveDefaultFieldType(GetConfigFilePath(), FFieldType->currentText().trimmed());
        accept();
    });
}
