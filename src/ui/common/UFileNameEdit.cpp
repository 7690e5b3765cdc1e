/*
 * Builds a line edit whose trailing browse action, or F4 or Alt+Down, runs a shared, replaceable
 * chooser and puts the answer in the text. FEdited is set only by user typing (textEdited).
 * Leaving the edit therefore emits FileNameChanged only after real typing, while a dialog choice
 * emits at once and clears the flag. Filters are kept as "description|patterns|..." and converted
 * by DialogFilter when a dialog opens.
 */
#include "ui/common/UFileNameEdit.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace {
// The browse glyph: three dots, drawn in the edit's text colour.
QIcon DotsIcon(const QColor& color) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Three dots of radius 1.5, centred at x 3.5, 8 and 12.5 on y 11.5 of the 16-pixel square, so
    // they sit low like an ellipsis.
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QPointF(3.5 + i * 4.5, 11.5), 1.5, 1.5);
    return QIcon(pixmap);
}
}  // namespace

TFileNameEdit::TFileNameEdit(TMode mode, QWidget* parent) : QLineEdit(parent), FMode(mode) {
    FBrowse = new QAction(DotsIcon(palette().color(QPalette::Text)),
                          mode == fmFolder ? QStringLiteral("Choose a folder (F4)")
                                           : QStringLiteral("Choose a file (F4)"),
                          this);
    FBrowse->setObjectName(QStringLiteral("actBrowse"));
    addAction(FBrowse, QLineEdit::TrailingPosition);
    connect(FBrowse, &QAction::triggered, this, &TFileNameEdit::Browse);
    connect(this, &QLineEdit::textEdited, this, [this] { FEdited = true; });
    connect(this, &QLineEdit::editingFinished, this, &TFileNameEdit::Finished);
}

TFileNameEdit::TChooser& TFileNameEdit::Chooser() {
    static TChooser chooser = [](TFileNameEdit* edit) {
        const QString start = edit->text().trimmed();
        switch (edit->Mode()) {
            case fmFolder:
                return QFileDialog::getExistingDirectory(edit, edit->DialogTitle(), start);
            case fmSaveFile: {
                QString name = QFileDialog::getSaveFileName(edit, edit->DialogTitle(), start,
                                                            edit->DialogFilterText());
                // The default extension is added only to a non-empty name without a suffix: with
                // "csv", "report" becomes "report.csv" and "report.txt" stays as it is.
                if (!name.isEmpty() && !edit->DefaultExt().isEmpty() &&
                    QFileInfo(name).suffix().isEmpty())
                    name += u'.' + edit->DefaultExt();
                return name;
            }
            case fmOpenFile:
                // Open mode leaves the switch and uses the call after it.
                break;
        }
        return QFileDialog::getOpenFileName(edit, edit->DialogTitle(), start,
                                            edit->DialogFilterText());
    };
    return chooser;
}

TFileNameEdit::TOpenChooser& TFileNameEdit::OpenChooser() {
    static TOpenChooser chooser = [](QWidget* parent, const QString& title, const QString& filter,
                                     const QString& folder) {
        return QFileDialog::getOpenFileName(parent, title, folder, DialogFilter(filter));
    };
    return chooser;
}

QString TFileNameEdit::DialogFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    // Parts are read in description/pattern pairs, and an odd last part is ignored. "Text files
    // (*.txt;*.csv)|*.txt;*.csv|All files (*.*)|*.*" gives "Text files (*.txt *.csv);;All files
    // (*)", and an empty filter gives an empty string.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        // The description names the patterns in the platform's form too.
        const qsizetype open = description.indexOf(u'(');
        if (open >= 0) description = description.left(open).trimmed();
        entries << description + QStringLiteral(" (") + patterns + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

void TFileNameEdit::SetFilter(const QString& filter) {
    FFilter = filter;
}

void TFileNameEdit::SetTypingAllowed(bool allowed) {
    // Read-only stops typing only: Browse checks isEnabled alone, so the dialog can still set the
    // text.
    setReadOnly(!allowed);
}

void TFileNameEdit::Browse() {
    if (!isEnabled()) return;
    const QString name = Chooser()(this);
    if (name.isEmpty()) return;
    setText(name);
    // Cleared so that leaving the edit after a dialog choice does not emit the same name a second
    // time.
    FEdited = false;
    Q_EMIT FileNameChanged(name);
}

void TFileNameEdit::Finished() {
    if (!FEdited) return;
    FEdited = false;
    Q_EMIT FileNameChanged(text());
}

void TFileNameEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier)) {
        Browse();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
