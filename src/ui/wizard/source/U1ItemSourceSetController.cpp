/*
 * Wraps one source controller. It owns the source controller, passes it the set's source options
 * and the same part package, and forwards its changes as this controller's NotifyChange. On load
 * it takes the reader's notes left by the read the session already did. On a change it reads the
 * source again before the other controllers are told. In both cases it shows the notes and fills
 * the sample grid. The free functions reread the source, drain the reader's notes and show them on
 * the page.
 */
#include "ui/wizard/source/U1ItemSourceSetController.h"

#include <QLabel>
#include <QStyle>

#include "base/UDataReader.h"
#include "session/USourceOptions.h"
#include "session/USourceSetOptions.h"
#include "ui/wizard/frame/USourceController.h"
#include "ui/wizard/frame/USourceDataGridMapper.h"
#include "ui/wizard/frame/USourceUIPackage.h"

QStringList RereadSourceInfo(TSourceSetOptions* sourceSet) {
    TSourceOptions* source = sourceSet ? sourceSet->GetSourceOptions() : nullptr;
    if (!source) return {};
    try {
        source->ReadSourceInfo();
    } catch (const std::exception&) {
        source->OriginNames.clear();
        source->SampleRows.clear();
        TakeReadingNotes(source);
        return {};
    }
    return TakeReadingNotes(source);
}

QStringList TakeReadingNotes(TSourceOptions* source) {
    QStringList notes;
    if (!source) return notes;
    try {
        TDataReader* reader = source->Reader();
        // The loop takes notes until TakeNote answers an empty string. That drains every pending
        // note, but a note that is itself empty ends the loop early.
        for (QString note = reader->TakeNote(); !note.isEmpty(); note = reader->TakeNote())
            notes << note;
    } catch (const std::exception&) {
        // A source without a reader has nothing to note.
    }
    return notes;
}

void ShowReadingNotes(TSourceUIPackage* package, TSourceOptions* source, const QStringList& notes) {
    QLabel* label = package ? package->ReadingNote() : nullptr;
    if (!label) return;
    QLabel* icon = package->ReadingNoteIcon();
    label->setVisible(!notes.isEmpty());
    if (icon) icon->setVisible(!notes.isEmpty());
    if (notes.isEmpty()) {
        label->clear();
        label->setToolTip(QString());
        return;
    }
    // The file is named on the page already: the notes show without it.
    const QString prefix = source ? source->GetDataLocation() + QStringLiteral(": ") : QString();
    // Example: with location C:/data/a.csv, the note "C:/data/a.csv: lines read as Ansi" shows as
    // "Lines read as Ansi". The tooltip keeps the full, unstripped notes.
    QStringList shown;
    for (const QString& note : notes) {
        QString text =
            !prefix.isEmpty() && note.startsWith(prefix) ? note.mid(prefix.size()) : note;
        // Only the first character is uppercased; the rest of the note keeps its case.
        if (!text.isEmpty()) text[0] = text.at(0).toUpper();
        shown << text;
    }
    label->setText(shown.join(u'\n'));
    const QString tip =
        notes.join(u'\n') +
        QStringLiteral("\n\nFound in the first lines of the file, which this page reads for the "
                       "sample data; the lines after them are not looked at here.");
    label->setToolTip(tip);
    if (icon) {
        // The warning icon is sized to one line of the label's font.
        const int size = label->fontMetrics().height();
        icon->setPixmap(
            label->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
        icon->setToolTip(tip);
    }
}

T1ItemSourceSetController::T1ItemSourceSetController(TSourceController* sourceController)
    : FSource(AddSubController(std::unique_ptr<TSourceController>(sourceController))) {
    // Replacing OnChange routes a source change through this controller's NotifyChange.
    // OptionsChanged, which rereads the source, therefore runs before the wider listener hears of
    // it.
    FSource->OnChange = [this](TDataConvertController*) { NotifyChange(); };
}

T1ItemSourceSetController::~T1ItemSourceSetController() = default;

TSourceSetOptions* T1ItemSourceSetController::SourceSetOptions() const {
    return dynamic_cast<TSourceSetOptions*>(FOptions);
}

void T1ItemSourceSetController::SetOptions(TDataConvertModel* options) {
    TDataConvertController::SetOptions(options);
    TSourceSetOptions* set = SourceSetOptions();
    // A model that is not a source set gives the source controller null options.
    FSource->SetOptions(set ? set->GetSourceOptions() : nullptr);
}

void T1ItemSourceSetController::InitUIForSubControllers() {
    // The source controller shares this controller's package rather than getting one of its own.
    FSource->InitUI(FPackage);
}

void T1ItemSourceSetController::LoadControls() {
    // The session's load read the source already.
    TSourceSetOptions* set = SourceSetOptions();
    FReadingNotes = TakeReadingNotes(set ? set->GetSourceOptions() : nullptr);
    ShowSample();
}

void T1ItemSourceSetController::OptionsChanged() {
    FReadingNotes = RereadSourceInfo(SourceSetOptions());
    ShowSample();
}

void T1ItemSourceSetController::ShowSample() {
    auto* package = dynamic_cast<TSourceUIPackage*>(FPackage);
    TSourceSetOptions* set = SourceSetOptions();
    // Nothing is shown until a source package and source options both exist; the notes and the
    // grid are left as they were.
    if (!package || !set || !set->GetSourceOptions()) return;
    TSourceOptions* source = set->GetSourceOptions();
    ShowReadingNotes(package, source, FReadingNotes);
    if (package->DataGrid())
        TSourceDataGridMapper::Fill(package->DataGrid(), source->OriginNames, source->SampleRows);
}
