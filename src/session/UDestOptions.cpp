/*
 * Keeps a destination's field list with per-field formats and null-if values, owns its date format
 * matcher, and creates its writers at most once. Fields are added one by one, either filtered by
 * the matcher or as stored.
 */
#include "session/UDestOptions.h"

#include "formats/UDateFormatMatcher.h"

TDestOptions::TDestOptions() = default;
TDestOptions::~TDestOptions() = default;

void TDestOptions::SetDateFormatMatcher(TDateFormatMatcher* matcher) {
    FDateFormatMatcher.reset(matcher);
}

bool TDestOptions::AcceptsDateFormat(const QString& fieldName) const {
    // Without a date format matcher every field may take a format.
    return !FDateFormatMatcher || FDateFormatMatcher->IsDateField(fieldName);
}

// A field with an empty name is listed but gets no format or null-if entry, so FieldNames can be
// longer than the other two lists.
void TDestOptions::AddFieldEntry(const TDestItemInfo& info, bool keepFormat) {
    FieldNames << info.FieldName;
    if (keepFormat && !info.FieldName.isEmpty())
        DataFormats.SetValue(info.FieldName, info.DataFormat);
    if (!info.NullIf.isEmpty() && !info.FieldName.isEmpty())
        NullIfs.SetValue(info.FieldName, info.NullIf);
}

void TDestOptions::AddField(const TDestItemInfo& info) {
    AddFieldEntry(info, !info.DataFormat.isEmpty() && AcceptsDateFormat(info.FieldName));
}

// Keeps any non-empty format, bypassing the matcher that AddField applies.
void TDestOptions::AddFieldAsStored(const TDestItemInfo& info) {
    AddFieldEntry(info, !info.DataFormat.isEmpty());
}

void TDestOptions::ClearFields() {
    FieldNames.clear();
    DataFormats.Clear();
    NullIfs.Clear();
}

bool TDestOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const TDestOptions*>(other);
    return o &&
           FieldNames.join(QLatin1String("\r\n")) == o->FieldNames.join(QLatin1String("\r\n")) &&
           DataFormats.Text() == o->DataFormats.Text() && NullIfs.Text() == o->NullIfs.Text();
}

void TDestOptions::FreeWriters() {
    FDataWriter = nullptr;
}

void TDestOptions::EnsureWriters() {
    if (FWritersCreated) return;
    FWritersCreated = true;
    CreateWriters();
}

void TDestOptions::PrepareConvert() {
    EnsureWriters();
    AfterLoad();
}
