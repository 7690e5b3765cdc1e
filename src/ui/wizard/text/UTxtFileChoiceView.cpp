/*
 * Shows and checks the chosen text file through the edit and the size label taken from the
 * package; either may be null in read-only mode. A user's edit runs CheckFile, which reports
 * problems, and then raises the change event. SetFileName can stay quiet, and ValidateView repeats
 * the existence check when the page is validated.
 */
#include "ui/wizard/text/UTxtFileChoiceView.h"

#include <QFileInfo>
#include <QLabel>
#include <QLocale>

#include "text/UTxtFileLineCounter.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/common/UMessageService.h"
#include "ui/wizard/text/UTxtFileChoiceUIPackage.h"

TTxtFileChoiceView::TTxtFileChoiceView(TTxtFileChoiceUIPackage* package)
    : FEdit(package->DataFile()), FSize(package->FileSize()) {
    Watch(FEdit, QStringLiteral("Change"), &TFileNameEdit::FileNameChanged, [this] {
        // An empty name returns before FireChange, so clearing the edit raises no change.
        if (FileName().isEmpty()) return;
        CheckFile();
        FireChange(FEdit);
    });
}

QString TTxtFileChoiceView::FileName() const {
    return FEdit ? FEdit->text().trimmed() : QString();
}

void TTxtFileChoiceView::SetFileName(const QString& name, bool tell) {
    if (FEdit) FEdit->setText(name);
    CheckFile(tell);
}

void TTxtFileChoiceView::Focus() {
    if (FEdit && FEdit->isEnabled()) FEdit->setFocus(Qt::OtherFocusReason);
}

// Example: 48219 bytes gives 48219 / 1024 = 47.08, shown as "47.1 KB (48,219 bytes)". A size of
// 1023 gives "1,023 bytes". The loop stops at TB (unit 3), so sizes of 1024 TB and more show
// values above 1024.
QString TTxtFileChoiceView::ShownFileSize(qint64 size) {
    // One decimal in the user's locale, and the exact count: "47.1 KB (48,219 bytes)" does
    // not read as forty-seven thousand where "." groups digits.
    const QLocale locale;
    const QString bytes = locale.toString(size) + QStringLiteral(" bytes");
    if (size < 1024) return bytes;
    const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(size) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', 1) + u' ' + QLatin1String(units[unit]) +
           QStringLiteral(" (") + bytes + u')';
}

void TTxtFileChoiceView::CheckFile(bool tell) {
    const QString name = FileName();
    // The label is reset first, so a stale size never stays beside a missing or empty file.
    if (FSize) FSize->setText(QStringLiteral("File Size:"));
    if (name.isEmpty()) return;
    const QFileInfo info(name);
    // In the quiet path the size is shown only for an existing non-empty file, and nothing is
    // reported.
    if (!tell) {
        if (FSize && info.isFile() && info.size() > 0)
            FSize->setText(QStringLiteral("File Size: ") + ShownFileSize(info.size()));
        return;
    }
    if (!info.isFile()) {
        Messages().Show(QStringLiteral("File ") + name + QStringLiteral(" not exists."));
        Focus();
        return;
    }
    if (info.size() == 0) {
        Messages().Show(QStringLiteral("File ") + name + QStringLiteral(" is empty."));
        Focus();
        return;
    }
    if (FSize) FSize->setText(QStringLiteral("File Size: ") + ShownFileSize(info.size()));
}

bool TTxtFileChoiceView::ValidateView() {
    const QString name = FileName();
    if (name.isEmpty()) {
        Messages().Show(QStringLiteral("select data file"));
        Focus();
        return false;
    }
    if (!QFileInfo(name).isFile()) {
        Messages().Show(QStringLiteral("File ") + name + QStringLiteral(" not exists."));
        Focus();
        return false;
    }
    return true;
}
