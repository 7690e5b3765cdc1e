/*
 * Builds the text source page of the wizard as a tree of widgets owned by the dialog. It lays out
 * the file row with its size label, the encoding and start row, a hidden encoding note, the
 * preview of the first lines, the parse settings and the sample table, with a splitter between the
 * preview half and the sample half. Nothing here reacts to input. The UI packages find these
 * widgets later by their object names ("edtDataFile", "lblFileSize", "cbbDelimiter" and the rest),
 * and the views attach the behaviour. Renaming a widget therefore breaks the package's Bind.
 */
#include "ui/wizard/text/UOpenTxtDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/common/UFileNameEdit.h"

namespace {
// The object name is set only when one is given, because the packages look up some labels
// ("lblDataFile", "lblFieldCount") by name. The buddy lets the label's & mnemonic move the focus
// to that widget.
QLabel* Label(QWidget* parent, const QString& caption, QWidget* buddy, const char* name = nullptr) {
    auto* label = new QLabel(caption, parent);
    if (name) label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

// The accessible name also serves as the tooltip, since the "..." text says nothing. StrongFocus
// lets the button take the focus both by Tab and by click.
QToolButton* DotsButton(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(accessibleName);
    button->setToolTip(accessibleName);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
}  // namespace

// The string alternates a description and its patterns, separated by "|", with patterns inside one
// entry joined by ";". It gives five entries, and the last one matches every file.
QString TOpenTxtDlg::FileFilter() {
    return QStringLiteral(
        "Text files (*.txt;*.csv;*.tsv)|*.txt;*.csv;*.tsv|Txt files (*.txt)|*.txt|Csv files "
        "(*.csv)|*.csv|Tsv files (*.tsv)|*.tsv|All files (*.*)|*.*");
}

TOpenTxtDlg::TOpenTxtDlg(QWidget* parent) : TWizardDlg(parent) {
    setObjectName(QStringLiteral("OpenTxtDlg"));

    // The file and how it is read.
    auto* file = new QGridLayout();
    // This edit is kept as a member because FirstControl returns it, and
    // TTxtFileChoiceUIPackage::Bind requires it under the name "edtDataFile".
    FDataFile = new TFileNameEdit(TFileNameEdit::fmOpenFile, this);
    FDataFile->setObjectName(QStringLiteral("edtDataFile"));
    FDataFile->SetFilter(FileFilter());
    FDataFile->SetDialogTitle(QStringLiteral("Open a file"));
    FDataFile->setAccessibleName(QStringLiteral("Open a file"));
    auto* size = new QLabel(QStringLiteral("File Size:"), this);
    size->setObjectName(QStringLiteral("lblFileSize"));
    // The label reserves the width of a sample text so that the row does not reflow as shorter
    // sizes are shown; a longer text still widens it.
    size->setMinimumWidth(
        size->fontMetrics().horizontalAdvance(QStringLiteral("File Size: 999.999 MB")));
    file->addWidget(Label(this, QStringLiteral("&Open a file"), FDataFile, "lblDataFile"), 0, 0);
    // The edit spans columns 1 to 3, so it lines up over the encoding combo and the start row
    // controls in row 1.
    file->addWidget(FDataFile, 0, 1, 1, 3);
    file->addWidget(size, 0, 4);

    auto* encoding = new QComboBox(this);
    encoding->setObjectName(QStringLiteral("cbbEncoding"));
    // The item texts matter beyond display. The current text is passed as the encoding name when
    // the preview is read, saved as EncodingName, and found again by findText on load, so renaming
    // an item stops saved sessions from matching. Index 0 is what ResetControls restores.
    encoding->addItems({QStringLiteral("Auto Detect"), QStringLiteral("Ansi"),
                        QStringLiteral("UTF-8"), QStringLiteral("Unicode"),
                        QStringLiteral("Unicode Big Endian")});
    encoding->setCurrentIndex(0);
    auto* startRow = new QSpinBox(this);
    startRow->setObjectName(QStringLiteral("edtStartRow"));
    // The range starts at 1..1; ReloadPreview raises the maximum to the number of preview lines,
    // and LoadControls may raise it further for a saved row.
    startRow->setRange(1, 1);
    startRow->setValue(1);
    // The width holds five digits plus room for the spin arrows.
    startRow->setMinimumWidth(startRow->fontMetrics().horizontalAdvance(QStringLiteral("99999")) +
                              40);
    // What reading the file's first lines found about its encoding, under the choice
    // (shown only when there is something to say).
    auto* noteIcon = new QLabel(this);
    noteIcon->setObjectName(QStringLiteral("imgEncodingNote"));
    noteIcon->setAccessibleName(QStringLiteral("Warning"));
    noteIcon->hide();
    auto* note = new QLabel(this);
    note->setObjectName(QStringLiteral("lblEncodingNote"));
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->hide();
    auto* noteRow = new QHBoxLayout();
    noteRow->addWidget(noteIcon, 0, Qt::AlignTop);
    noteRow->addWidget(note, 1);
    file->addWidget(Label(this, QStringLiteral("&Encoding"), encoding), 1, 0);
    file->addWidget(encoding, 1, 1);
    file->addWidget(Label(this, QStringLiteral("Start At &Row "), startRow), 1, 2, Qt::AlignRight);
    file->addWidget(startRow, 1, 3);
    // The note row spans columns 1 to 4, directly under the encoding combo.
    file->addLayout(noteRow, 2, 1, 1, 4);
    file->setColumnStretch(1, 1);
    WorkArea()->addLayout(file);

    // The first lines of the file, the start row marked.
    auto* preview = new QPlainTextEdit(this);
    preview->setObjectName(QStringLiteral("edtFileData"));
    preview->setReadOnly(true);
    // With no wrapping each text block is exactly one visual line, which ShowStartRow relies on
    // when it scrolls by the block's line number.
    preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-pitch font keeps the columns of delimited text lined up.
    preview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    preview->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    // The parse settings.
    auto* parse = new QGridLayout();
    auto* delimiter = new QComboBox(this);
    delimiter->setObjectName(QStringLiteral("cbbDelimiter"));
    // With NoInsert, typed text is never added to the list; custom delimiters are added explicitly
    // by SelectOrAdd.
    delimiter->setEditable(true);
    delimiter->setInsertPolicy(QComboBox::NoInsert);
    delimiter->addItems({QStringLiteral(","), QStringLiteral("|"), QStringLiteral("#"),
                         QStringLiteral("TAB"), QStringLiteral("WHITESPACE")});
    // This initial text is captured by the TTxtParseView constructor as FDelimiterText and is
    // restored by every reset.
    delimiter->setEditText(QStringLiteral(","));
    delimiter->setMinimumContentsLength(12);
    auto* quote = new QComboBox(this);
    quote->setObjectName(QStringLiteral("cbbQuote"));
    quote->setEditable(true);
    quote->setInsertPolicy(QComboBox::NoInsert);
    quote->addItems({QStringLiteral("\""), QStringLiteral("'")});
    // The quote is one character; CustomQuote checks the same rule for text entered in its dialog.
    quote->lineEdit()->setMaxLength(1);
    quote->setEditText(QStringLiteral("\""));
    quote->setMinimumContentsLength(4);
    auto* header = new QCheckBox(QStringLiteral("Field Name In File &Header"), this);
    header->setObjectName(QStringLiteral("chkHeader"));
    auto* multiLine = new QCheckBox(QStringLiteral("Has &Multi-Line Record"), this);
    multiLine->setObjectName(QStringLiteral("chkMultiLine"));
    auto* fieldCount = new QSpinBox(this);
    fieldCount->setObjectName(QStringLiteral("edtFieldCount"));
    // A value of 0 means no column count: LoadControls applies a saved count only when it is above
    // 0. The box stays disabled until OptionChanged sees multi-line checked.
    fieldCount->setRange(0, 100000);
    fieldCount->setEnabled(false);
    fieldCount->setMinimumWidth(
        fieldCount->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 40);
    fieldCount->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    parse->addWidget(Label(this, QStringLiteral("&Delimiter"), delimiter), 0, 0);
    parse->addWidget(delimiter, 0, 1);
    parse->addWidget(DotsButton(this, "btnDelimiterCustom", QStringLiteral("Custom Delimiter")), 0,
                     2);
    parse->addWidget(Label(this, QStringLiteral("&Quoted By"), quote), 0, 3, Qt::AlignRight);
    parse->addWidget(quote, 0, 4);
    parse->addWidget(DotsButton(this, "btnQuoteCustom", QStringLiteral("Custom Quote Char")), 0, 5);
    parse->addWidget(header, 1, 0, 1, 3);
    parse->addWidget(multiLine, 1, 3, 1, 2);
    auto* count = new QHBoxLayout();
    count->addWidget(Label(this, QStringLiteral("Column &Count"), fieldCount, "lblFieldCount"));
    count->addWidget(fieldCount);
    count->addStretch(1);
    parse->addLayout(count, 1, 5, 1, 2);
    // Column 6 absorbs the spare width, so the parse controls stay packed to the left.
    parse->setColumnStretch(6, 1);

    // The sample rows as these settings read them.
    auto* sample = new QTableWidget(this);
    sample->setObjectName(QStringLiteral("grdData"));
    sample->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sample->verticalHeader()->hide();
    sample->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* top = new QWidget(this);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    // The label's "100" matches TTxtParseView::PreviewLineCount; change both together.
    topLayout->addWidget(Label(this, QStringLiteral("&Show Top 100 Rows "), preview));
    topLayout->addWidget(preview, 1);
    topLayout->addLayout(parse);
    auto* bottom = new QWidget(this);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(Label(this, QStringLiteral("Sample D&ata"), sample));
    bottomLayout->addWidget(sample, 1);
    // The split gives 3:2 space to the preview half and the sample half, and neither half can be
    // collapsed to nothing.
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(top);
    splitter->addWidget(bottom);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setChildrenCollapsible(false);
    WorkArea()->addWidget(splitter, 1);

    // Only the chain from the file edit to the delimiter is set; widgets after it keep Qt's
    // default order.
    setTabOrder(FDataFile, encoding);
    setTabOrder(encoding, startRow);
    setTabOrder(startRow, preview);
    setTabOrder(preview, delimiter);
}

// In read-only mode TTxtFileChoiceUIPackage disables this edit, so this returns null in that case.
QWidget* TOpenTxtDlg::FirstControl() const {
    return FDataFile->isEnabled() ? FDataFile : nullptr;
}
