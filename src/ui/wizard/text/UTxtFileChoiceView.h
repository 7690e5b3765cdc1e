#pragma once

#include <QString>

#include "ui/wizard/frame/UDataConvertView.h"

class QLabel;
class TFileNameEdit;
class TTxtFileChoiceUIPackage;

// The file edit and the size label of a text source page. A name the user chooses is
// checked at once ("File <name> not exists.", "File <name> is empty.") and raises the
// change event.
class TTxtFileChoiceView : public TDataConvertView {
    Q_OBJECT
public:
    explicit TTxtFileChoiceView(TTxtFileChoiceUIPackage* package);

    // The trimmed text of the edit (empty without one).
    QString FileName() const;
    // Puts the name into the edit and checks the file (telling what is wrong with it
    // unless `tell` is false: a loaded session's missing file is told by the wizard).
    void SetFileName(const QString& name, bool tell = true);
    // "select data file" for an empty name, "File <name> not exists." for a missing file;
    // the edit gets the focus.
    bool ValidateView() override;
    // A file size as the page shows it: "47.1 KB (48,219 bytes)".
    static QString ShownFileSize(qint64 size);

private:
    void CheckFile(bool tell = true);
    void Focus();

    TFileNameEdit* FEdit;
    QLabel* FSize;
};
