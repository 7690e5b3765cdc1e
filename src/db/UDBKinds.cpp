#include "db/UDBKinds.h"

namespace {
std::vector<TDBKind>& Kinds() {
    static std::vector<TDBKind> kinds;
    return kinds;
}
}  // namespace

void TDBKinds::Register(const TDBKind& kind) {
    for (TDBKind& known : Kinds())
        if (known.Name.compare(kind.Name, Qt::CaseInsensitive) == 0) {
            known = kind;
            return;
        }
    Kinds().push_back(kind);
}

const TDBKind* TDBKinds::Find(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return nullptr;
    // 1. A kind's name or alias, whole.
    for (const TDBKind& kind : Kinds()) {
        if (kind.Name.compare(t, Qt::CaseInsensitive) == 0) return &kind;
        for (const QString& alias : kind.Aliases)
            if (alias.compare(t, Qt::CaseInsensitive) == 0) return &kind;
    }
    // 2. A provider name that holds the kind's provider or name (a driver's name with a version or
    // a suffix).
    for (const TDBKind& kind : Kinds())
        if ((!kind.ProviderName.isEmpty() && t.contains(kind.ProviderName, Qt::CaseInsensitive)) ||
            t.contains(kind.Name, Qt::CaseInsensitive))
            return &kind;
    return nullptr;
}

QStringList TDBKinds::Names() {
    QStringList names;
    for (const TDBKind& kind : Kinds()) names << kind.Name;
    return names;
}

const std::vector<TDBKind>& TDBKinds::All() {
    return Kinds();
}
