/*
 * Shows a file in a read-only TCodeEditor and reads a file larger than WholeBytes in parts of
 * PartBytes. LoadFile reads the first part and keeps the file open. ShowMore appends the next
 * part, called from the button or when the scroll bar reaches its maximum. FRead and FSize decide
 * both when reading stops and what ShowState prints. The decoder chosen from the first part is
 * kept so that later parts decode the same way.
 */
#include "ui/common/UFileViewerForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "base/UAnsiEncoding.h"
#include "base/UException.h"
#include "ui/common/UCodeEditor.h"
#include "ui/common/UErrorReport.h"

namespace {
QString Megabytes(qint64 bytes) {
    // Divided by 1024 × 1024 with one decimal in the user's locale: 1,572,864 bytes show as "1.5
    // MB".
    return QLocale().toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}
}  // namespace

TFileViewerForm::TFileViewerForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FileViewerForm"));
    auto* main = new QVBoxLayout(this);
    FText = new TCodeEditor(this, THighlight::None);
    FText->setObjectName(QStringLiteral("edtFile"));
    FText->setAccessibleName(QStringLiteral("File"));
    main->addWidget(FText, 1);
    FState = new QLabel(this);
    FState->setObjectName(QStringLiteral("lblShown"));
    FState->setVisible(false);
    main->addWidget(FState);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    FMore = buttons->addButton(QStringLiteral("Show &More"), QDialogButtonBox::ActionRole);
    FMore->setObjectName(QStringLiteral("btnMore"));
    FMore->setVisible(false);
    connect(FMore, &QPushButton::clicked, this, [this] { Guarded([&] { ShowMore(); }); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    main->addWidget(buttons);
    // The end of the text reached: the next part.
    connect(FText->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (FRead < FSize && value >= FText->verticalScrollBar()->maximum())
            Guarded([&] { ShowMore(); });
    });
    resize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 32);
}

TFileViewerForm::~TFileViewerForm() = default;

// LoadFile:
// 1. A file up to WholeBytes is read whole, in its encoding (TTextFile).
// 2. A larger one: its first part decides the encoding (byte-order mark, else UTF-8 when
//    the part is UTF-8, else ANSI) and shows; the file stays open for the next parts.
void TFileViewerForm::LoadFile(const QString& path) {
    setWindowTitle(path);
    FText->SetHighlight(TCodeEditor::HighlightOfFile(path));
    // A previous load left the editor read-only; it is made writable while the text is replaced.
    FText->setReadOnly(false);
    // A file left open by an earlier, partly read load is closed, and the decoder and counters are
    // reset, so ShowMore cannot continue the previous file.
    if (FFile.isOpen()) FFile.close();
    FDecoder.reset();
    FRead = 0;
    FFile.setFileName(path);
    if (!FFile.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"") + path + QStringLiteral("\". ") +
                        FFile.errorString());
    FSize = FFile.size();
    // 1.
    if (FSize <= WholeBytes) {
        FText->setText(TTextFile::Decode(FFile.readAll(), &FEncoding));
        // The whole text is in: FRead equals FSize and the file is closed, so ShowMore returns at
        // once.
        FRead = FSize;
        FFile.close();
    } else {
        // 2.
        const QByteArray head = FFile.read(PartBytes);
        FRead = head.size();
        int skip = 0;
        if (head.startsWith("\xEF\xBB\xBF")) {
            FEncoding = TTextFileEncoding::Utf8Bom;
            skip = 3;
        } else if (head.startsWith("\xFF\xFE")) {
            FEncoding = TTextFileEncoding::Utf16LE;
            skip = 2;
        } else if (head.startsWith("\xFE\xFF")) {
            FEncoding = TTextFileEncoding::Utf16BE;
            skip = 2;
        } else {
            // A part may end inside a character: only what comes before it is judged.
            QStringDecoder probe(QStringConverter::Utf8);
            (void)probe(head);
            FEncoding = probe.hasError() ? TTextFileEncoding::Ansi : TTextFileEncoding::Utf8;
        }
        // The decoder is kept for later parts: a QStringDecoder holds the bytes of a character cut
        // at the end of a part and completes it with the next part. ANSI has no decoder, and each
        // part is decoded with the system code page.
        if (FEncoding == TTextFileEncoding::Utf16LE)
            FDecoder = std::make_unique<QStringDecoder>(QStringConverter::Utf16LE);
        else if (FEncoding == TTextFileEncoding::Utf16BE)
            FDecoder = std::make_unique<QStringDecoder>(QStringConverter::Utf16BE);
        else if (FEncoding != TTextFileEncoding::Ansi)
            FDecoder = std::make_unique<QStringDecoder>(QStringConverter::Utf8);
        // The byte-order mark, when present, is left out of the text; skip is 0 for UTF-8 without
        // a mark and for ANSI.
        const QByteArrayView bytes = QByteArrayView(head).sliced(skip);
        FText->setText(FDecoder ? QString((*FDecoder)(bytes))
                                : TAnsiEncoding::System().Decode(head));
    }
    // Must come after SetHighlight, since the viewer's paper is set on the lexer that call
    // created.
    FText->SetViewerStyle();
    ShowState();
}

void TFileViewerForm::ShowMore() {
    if (!FFile.isOpen() || FRead >= FSize) return;
    const QByteArray part = FFile.read(PartBytes);
    // A read that returns nothing before FSize is reached ends the reading.
    if (part.isEmpty()) {
        FRead = FSize;
    } else {
        FRead += part.size();
        // Appending moves the view, so the scroll position is saved and restored around it, with
        // the editor writable only for the append.
        const int line = FText->verticalScrollBar()->value();
        FText->setReadOnly(false);
        FText->append(FDecoder ? QString((*FDecoder)(part)) : TAnsiEncoding::System().Decode(part));
        FText->setReadOnly(true);
        FText->verticalScrollBar()->setValue(line);
    }
    if (FRead >= FSize) FFile.close();
    ShowState();
}

void TFileViewerForm::ShowState() {
    // Depends on the size alone, so after the last part the line stays and reads "Showing the
    // whole file". With 1 MB read of a 10 MB file it reads "Showing the first 1.0 MB of 10.0 MB;
    // ...".
    const bool partly = FSize > WholeBytes;
    FState->setVisible(partly);
    FMore->setVisible(partly);
    FMore->setEnabled(FRead < FSize);
    if (!partly) return;
    FState->setText(FRead < FSize ? QStringLiteral("Showing the first ") + Megabytes(FRead) +
                                        QStringLiteral(" of ") + Megabytes(FSize) +
                                        QStringLiteral("; more is read as you scroll down.")
                                  : QStringLiteral("Showing the whole file (") +
                                        Megabytes(FSize) + u')');
}

void TFileViewerForm::Execute(const QString& path) {
    // LoadFile throws before exec, so a file that cannot be opened never shows an empty dialog.
    LoadFile(path);
    exec();
}
