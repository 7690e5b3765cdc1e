#pragma once

#include <QDialog>
#include <QString>

class TCodeEditor;

// A file shown read-only, highlighted by its extension (SQL, INI, shell and batch, XML,
// JSON); the caption is its path. Modal.
class TFileViewerForm : public QDialog {
    Q_OBJECT
public:
    explicit TFileViewerForm(QWidget* parent = nullptr);

    // Raises an error naming the file when it cannot be read.
    void LoadFile(const QString& path);
    // LoadFile, then modal.
    void Execute(const QString& path);
    TCodeEditor* Editor() const { return FText; }

private:
    TCodeEditor* FText;
};
