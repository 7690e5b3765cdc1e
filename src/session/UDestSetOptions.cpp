/*
 * Forwards the destination-set work of a session to the one TDestOptions the set owns.
 * T1ItemDestSetOptions passes saving, loading, AfterLoad and comparison through to it, and the
 * description calls read from it. Saving, loading and AfterLoad raise an exception naming the
 * class when no destination options were handed over. The comparison, CheckRunKeys and
 * GetDestDescription give false or an empty text instead.
 */
#include "session/UDestSetOptions.h"

#include "base/UException.h"
#include "base/UStrUtils.h"
#include "session/UDestOptions.h"

TDestSetOptions::TDestSetOptions(QString destType) : DestType(std::move(destType)) {}
TDestSetOptions::~TDestSetOptions() = default;

void TDestSetOptions::SetDestOptions(TDestOptions* options) {
    // reset frees any options set before, so a second call replaces the first options rather than
    // leaking them.
    FDestOptions.reset(options);
}

namespace {
// Returns the options unchanged so the call can be chained; a null one raises, with the owner's
// class name in the text.
TDestOptions* Required(TDestOptions* options, const TObject* owner) {
    if (!options)
        throw Exception(owner->ClassName() + QStringLiteral(" has no destination options."));
    return options;
}
}  // namespace

void T1ItemDestSetOptions::SaveToIni(const QString& fileName, const QString& section) {
    Required(FDestOptions.get(), this)->SaveToIni(fileName, section);
}

void T1ItemDestSetOptions::LoadFromIni(const QString& fileName, const QString& section) {
    Required(FDestOptions.get(), this)->LoadFromIni(fileName, section);
}

void T1ItemDestSetOptions::AfterLoad() {
    Required(FDestOptions.get(), this)->AfterLoad();
}

bool T1ItemDestSetOptions::SameAs(const TDataConvertModel* other) const {
    auto* o = dynamic_cast<const T1ItemDestSetOptions*>(other);
    // Sets that lack options are never equal, not even to each other.
    if (!o || !FDestOptions || !o->FDestOptions) return false;
    return FDestOptions->SameAs(o->FDestOptions.get());
}

QString T1ItemDestSetOptions::GetDescription() {
    return TDataConvertModel::GetDescription() + CRLF + QStringLiteral("DestType: ") + DestType;
}

QString TDestSetOptions::CheckRunKeys(const QString& fileName, const QString& section) const {
    return FDestOptions ? FDestOptions->CheckRunKeys(fileName, section) : QString();
}

QString T1ItemDestSetOptions::GetDestDescription() const {
    return FDestOptions ? FDestOptions->GetDestDescription() : QString();
}
