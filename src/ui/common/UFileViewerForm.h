#pragma once

#include <QDialog>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <memory>

#include "text/UTextFile.h"

class QLabel;
class QPushButton;
class TCodeEditor;

// A file shown read-only, highlighted by its extension (SQL, INI, shell and batch, XML,
// JSON); the caption is its path. Modal.
//
// A large file is never read whole: the first part shows at once, and the next part is
// read when the text is scrolled to its end (or "Show More" is pressed), so a file of
// gigabytes (the SQL file of a big import) opens as quickly as a small one. The line
// under the text tells how much of the file is shown.
class TFileViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileViewerForm(QWidget* parent = nullptr);
    ~TFileViewerForm() override;

    // Raises an error naming the file when it cannot be read.
    void LoadFile(const QString& path);
    // LoadFile, then modal.
    void Execute(const QString& path);
    TCodeEditor* Editor() const { return FText; }

    // Files up to this size are read whole; larger ones in parts of PartBytes.
    static constexpr qint64 WholeBytes = 4 * 1024 * 1024;
    static constexpr qint64 PartBytes = 1024 * 1024;
    // Bytes of the file read so far, and its size.
    qint64 BytesShown() const { return FRead; }
    qint64 FileBytes() const { return FSize; }
    // Reads the next part (nothing once the whole file shows).
    void ShowMore();

private:
    void ShowState();

    TCodeEditor* FText;
    QLabel* FState;
    QPushButton* FMore;
    QFile FFile;
    std::unique_ptr<QStringDecoder> FDecoder;
    TTextFileEncoding FEncoding = TTextFileEncoding::Utf8;
    qint64 FRead = 0;
    qint64 FSize = 0;
};
