/*
 * Both choosers run the same Qt file dialog and differ only in mode: an existing file for opening,
 * any name for saving.
 */
#include "ui/common/UFileChooser.h"

#include <QFileDialog>

namespace {
QString Choose(QWidget* parent, const QString& name, const QString& caption, const QString& filter,
               const QString& suffix, bool save) {
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setObjectName(name);
    // Qt's own dialog rather than the platform's, so it is a widget carrying the object name and
    // can be found.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(suffix);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().first();
}
}  // namespace

QString ChooseOpenFile(QWidget* parent, const QString& name, const QString& caption,
                       const QString& filter, const QString& suffix) {
    return Choose(parent, name, caption, filter, suffix, false);
}

QString ChooseSaveFile(QWidget* parent, const QString& name, const QString& caption,
                       const QString& filter, const QString& suffix) {
    return Choose(parent, name, caption, filter, suffix, true);
}
