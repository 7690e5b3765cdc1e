#include "ui/common/UFileViewerForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/UTextFile.h"
#include "ui/common/UCodeEditor.h"

TFileViewerForm::TFileViewerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FileViewerForm"));
    auto* main = new QVBoxLayout(this);
    FText = new TCodeEditor(this, THighlight::None);
    FText->setObjectName(QStringLiteral("edtFile"));
    FText->setAccessibleName(QStringLiteral("File"));
    main->addWidget(FText, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 32);
}

void TFileViewerForm::LoadFile(const QString& path) {
    setWindowTitle(path);
    FText->SetHighlight(TCodeEditor::HighlightOfFile(path));
    FText->setReadOnly(false);
    FText->setText(TTextFile::Read(path));
    FText->SetViewerStyle();
}

void TFileViewerForm::Execute(const QString& path) {
    LoadFile(path);
    exec();
}
