/*
 * Wraps source options into a source set. The one-item set passes saving, loading and comparison
 * straight to its source options. The many-item set pairs a choice of items with one shared source
 * options object, saves and loads both in the same section, and points the source at an item
 * before reading its columns. A missing part raises an error that names the class.
 */
#include "session/USourceSetOptions.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "session/USourceOptions.h"
#include "session/USourceSetChoiceOptions.h"

TSourceSetOptions::TSourceSetOptions(QString sourceType) : SourceType(std::move(sourceType)) {}
TSourceSetOptions::~TSourceSetOptions() = default;

void TSourceSetOptions::SetSourceOptions(TSourceOptions* options) {
    // Any earlier source options are replaced by the new ones.
    FSourceOptions.reset(options);
}

QString TSourceSetOptions::CheckRunKeys(const QString& fileName, const QString& section) const {
    // With no source options there is nothing to check, so the result is empty.
    return FSourceOptions ? FSourceOptions->CheckRunKeys(fileName, section) : QString();
}

namespace {
// Turns a missing part into an exception naming the owner's class, so callers can use the result
// without a null test.
TSourceOptions* Required(TSourceOptions* options, const TObject* owner) {
    if (!options) throw Exception(owner->ClassName() + QStringLiteral(" has no source options."));
    return options;
}
}  // namespace

// ---- T1ItemSourceSetOptions

void T1ItemSourceSetOptions::SaveToIni(const QString& fileName, const QString& section) {
    Required(FSourceOptions.get(), this)->SaveToIni(fileName, section);
}

void T1ItemSourceSetOptions::LoadFromIni(const QString& fileName, const QString& section) {
    Required(FSourceOptions.get(), this)->LoadFromIni(fileName, section);
}

bool T1ItemSourceSetOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const T1ItemSourceSetOptions*>(other);
    // Two sets without source options are never equal, not even to each other.
    if (!o || !FSourceOptions || !o->FSourceOptions) return false;
    return FSourceOptions->SameAs(o->FSourceOptions.get());
}

void T1ItemSourceSetOptions::AfterLoad() {
    Required(FSourceOptions.get(), this)->AfterLoad();
}

QString T1ItemSourceSetOptions::GetDescription() {
    return TDataConvertModel::GetDescription() + CRLF + QStringLiteral("SourceType: ") + SourceType;
}

QString T1ItemSourceSetOptions::GetSourceDescription() const {
    return FSourceOptions ? FSourceOptions->GetDataLocation() : QString();
}

// ---- TNItemSourceSetOptions

TNItemSourceSetOptions::TNItemSourceSetOptions(QString sourceType, QString setType)
    : TSourceSetOptions(std::move(sourceType)), SetType(std::move(setType)) {}
TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

void TNItemSourceSetOptions::SetSourceOptions(TSourceOptions* options) {
    TSourceSetOptions::SetSourceOptions(options);
    // The set's type is copied into the new source options, so the source knows which kind of set
    // it belongs to.
    if (options) options->SetType = SetType;
}

void TNItemSourceSetOptions::SetChoiceOptions(TSourceSetChoiceOptions* choice) {
    FChoice.reset(choice);
}

namespace {
TSourceSetChoiceOptions* RequiredChoice(TSourceSetChoiceOptions* choice, const TObject* owner) {
    if (!choice) throw Exception(owner->ClassName() + QStringLiteral(" has no source set choice."));
    return choice;
}
}  // namespace

void TNItemSourceSetOptions::SaveToIni(const QString& fileName, const QString& section) {
    // Choice keys and source keys go into the same section, the choice first.
    RequiredChoice(FChoice.get(), this)->SaveToIni(fileName, section);
    Required(FSourceOptions.get(), this)->SaveToIni(fileName, section);
}

void TNItemSourceSetOptions::LoadFromIni(const QString& fileName, const QString& section) {
    TSourceSetChoiceOptions* choice = RequiredChoice(FChoice.get(), this);
    TSourceOptions* source = Required(FSourceOptions.get(), this);
    choice->LoadFromIni(fileName, section);
    // The source options' keys (delimiter, header, columns, ...) whatever else the file
    // holds; a file without a column choice gives every file all its own columns.
    source->LoadFromIni(fileName, section);
    // Point the source at the first item. A folder without matching files has no item
    // to read; the session then simply has no items.
    // Through the choice, which also hands the source its per-file settings (the file
    // name column), so that the first file's columns are those of every run.
    const QString first = choice->GetFirstItem();
    if (first.isEmpty()) return;
    // A first item that the choice cannot index is given to the source as a plain file name
    // instead.
    const int index = choice->IndexOfItem(first);
    if (index >= 0)
        choice->SelectItem(source, index);
    else
        source->SetFileName(first);
    // The names and samples of the first item are read at load time, and AfterLoad reaches only
    // the choice.
    source->ReadSourceInfo();
}

bool TNItemSourceSetOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TNItemSourceSetOptions*>(other);
    // Equal only when both sides have a choice and source options and each part compares equal.
    if (!o || !FChoice || !o->FChoice || !FSourceOptions || !o->FSourceOptions) return false;
    return FChoice->SameAs(o->FChoice.get()) && FSourceOptions->SameAs(o->FSourceOptions.get());
}

void TNItemSourceSetOptions::AfterLoad() {
    RequiredChoice(FChoice.get(), this)->AfterLoad();
}

QString TNItemSourceSetOptions::GetDescription() {
    return TDataConvertModel::GetDescription() + CRLF + QStringLiteral("SourceType: ") +
           SourceType + QStringLiteral(", SetType: ") + SetType + CRLF +
           QStringLiteral("Location: ") + GetSourceDescription();
}

void TNItemSourceSetOptions::AfterConvertAll(const QStringList& succeededItems) {
    if (FChoice) FChoice->AfterConvertAll(succeededItems);
}

void TNItemSourceSetOptions::SelectItem(int index) {
    TSourceOptions* source = Required(FSourceOptions.get(), this);
    RequiredChoice(FChoice.get(), this)->SelectItem(source, index);
    // Without MapColumns each item's choice is emptied, so that PrepareConvert later gives the
    // item all of its own columns; with MapColumns the saved choice is kept and checked against
    // each item.
    if (!source->MapColumns) {
        source->SelectedIndexes.clear();
        source->SelectedNames.clear();
    }
    // Reads the names and samples of the newly selected item.
    source->ReadSourceInfo();
}

QString TNItemSourceSetOptions::CheckRunKeys(const QString& fileName,
                                             const QString& section) const {
    const QString choice = FChoice ? FChoice->CheckRunKeys(fileName, section) : QString();
    // A problem found by the choice wins; the source options are asked only when the choice has
    // none.
    return choice.isEmpty() ? TSourceSetOptions::CheckRunKeys(fileName, section) : choice;
}

int TNItemSourceSetOptions::GetItemCount() const {
    // With no choice there are no items.
    return FChoice ? FChoice->GetItemCount() : 0;
}

QString TNItemSourceSetOptions::GetSourceDescription() const {
    return FChoice ? FChoice->GetLocation() : QString();
}
