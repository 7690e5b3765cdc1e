/*
 * Builds the folder page as one grid. Column 0 holds the captions, and the fields span columns 1
 * to 3. The file mask from the caller is split into the filter's entries by SplitMask. The other
 * rows are the Preview button with its hidden hint, the count and first-file labels, the file-name
 * column options, and the move-to-folder option. Only the data folder is kept as a member; the
 * other controls are found by their object names.
 */
#include "ui/wizard/source/UOpenFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/UFileNameEdit.h"

// Quotes toggle a flag and are dropped; outside quotes ";" and blanks end a part and empty parts
// are skipped. Example: `*.txt;"my files*.csv" *.log` gives `*.txt`, `my files*.csv`, `*.log`. An
// unclosed quote keeps the rest, separators included, as one part.
QStringList TOpenFolderDlg::SplitMask(const QString& mask) {
    QStringList parts;
    QString part;
    bool quoted = false;
    for (const QChar c : mask) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u';' || c == u' ')) {
            if (!part.isEmpty()) parts << part;
            part.clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator after it, so it is added here; an empty mask gives an empty
    // list.
    if (!part.isEmpty()) parts << part;
    return parts;
}

TOpenFolderDlg::TOpenFolderDlg(const QString& fileMask, QWidget* parent) : TWizardDlg(parent) {
    setObjectName(QStringLiteral("OpenFolderDlg"));
    auto* grid = new QGridLayout();
    // Room between the captions and their fields (the longest one touched its field).
    grid->setHorizontalSpacing(12);
    // Setting the buddy makes the caption's "&" mnemonic move the focus to its field; the object
    // name is set only for captions that need one.
    auto label = [this](const QString& caption, QWidget* buddy, const char* name = nullptr) {
        auto* result = new QLabel(caption, this);
        if (name) result->setObjectName(QLatin1String(name));
        result->setBuddy(buddy);
        return result;
    };

    FFolder = new TFileNameEdit(TFileNameEdit::fmFolder, this);
    FFolder->setObjectName(QStringLiteral("edtDataFolder"));
    FFolder->SetDialogTitle(QStringLiteral("Data Folder"));
    grid->addWidget(label(QStringLiteral("Data &Folder"), FFolder), 0, 0);
    grid->addWidget(FFolder, 0, 1, 1, 3);

    auto* filter = new QComboBox(this);
    filter->setObjectName(QStringLiteral("cbbFilter"));
    filter->setEditable(true);
    // The filter can be typed freely, but a typed mask is not added to the list.
    filter->setInsertPolicy(QComboBox::NoInsert);
    filter->addItems(SplitMask(fileMask));
    filter->setCurrentIndex(0);
    filter->setMinimumContentsLength(12);
    grid->addWidget(label(QStringLiteral("F&ilter"), filter), 1, 0);
    grid->addWidget(filter, 1, 1);
    auto* recursive = new QCheckBox(QStringLiteral("&Recursive Folders"), this);
    recursive->setObjectName(QStringLiteral("chkRecursive"));
    grid->addWidget(recursive, 1, 2);

    auto* preview = new QPushButton(QStringLiteral("&Preview"), this);
    preview->setObjectName(QStringLiteral("btnPreview"));
    // Not an auto-default button, so Enter in a field does not run the preview.
    preview->setAutoDefault(false);
    // A tooltip-coloured panel beside Preview, hidden until something shows it.
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("hintPreview"));
    hint->setFrameShape(QFrame::StyledPanel);
    hint->setAutoFillBackground(true);
    hint->setBackgroundRole(QPalette::ToolTipBase);
    hint->setForegroundRole(QPalette::ToolTipText);
    hint->setMargin(4);
    hint->hide();
    auto* previewRow = new QHBoxLayout();
    previewRow->addWidget(preview);
    previewRow->addWidget(hint);
    previewRow->addStretch(1);
    grid->addLayout(previewRow, 2, 1, 1, 3);

    auto* count = new QLabel(QStringLiteral("Files:"), this);
    count->setObjectName(QStringLiteral("lblFileCount"));
    auto* first = new QLabel(QStringLiteral("First File: "), this);
    first->setObjectName(QStringLiteral("lblFirstFile"));
    // The first file's path can be selected and copied, and it wraps when long.
    first->setTextInteractionFlags(Qt::TextSelectableByMouse);
    first->setWordWrap(true);
    grid->addWidget(count, 3, 1, 1, 3);
    grid->addWidget(first, 4, 1, 1, 3);

    auto* nameColumn = new QCheckBox(QStringLiteral("File&Name As Column"), this);
    nameColumn->setObjectName(QStringLiteral("chkFileNameAsColumn"));
    auto* withoutExt = new QCheckBox(QStringLiteral("Without File &Ext"), this);
    withoutExt->setObjectName(QStringLiteral("chkWithoutExt"));
    // Without File Ext starts disabled; this constructor never enables it, nor the Move To Folder
    // field.
    withoutExt->setEnabled(false);
    grid->addWidget(nameColumn, 5, 1);
    grid->addWidget(withoutExt, 5, 2);

    auto* move = new QCheckBox(
        QStringLiteral("After Converting, &move successful files to another folder"), this);
    move->setObjectName(QStringLiteral("chkMoveFiles"));
    grid->addWidget(move, 6, 1, 1, 3);
    auto* moveTo = new TFileNameEdit(TFileNameEdit::fmFolder, this);
    moveTo->setObjectName(QStringLiteral("edtMoveToFolder"));
    moveTo->SetDialogTitle(QStringLiteral("Move To Folder"));
    moveTo->setEnabled(false);
    grid->addWidget(label(QStringLiteral("Move &To Folder"), moveTo, "lblMoveToFolder"), 7, 0);
    grid->addWidget(moveTo, 7, 1, 1, 3);
    // Extra width goes to column 3, so the filter and the check box beside it keep their natural
    // widths.
    grid->setColumnStretch(3, 1);
    WorkArea()->addLayout(grid);
    WorkArea()->addStretch(1);
}

QWidget* TOpenFolderDlg::FirstControl() const {
    return FFolder;
}
