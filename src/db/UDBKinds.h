#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the kind-neutral classes need to know of a kind of destination database. Each kind's
// folder registers its own at start-up, so that no class outside it names a kind.
struct TDBKind {
    // The prefix of the kind's class names ("<Name>": T<Name>DBHelper, ...).
    QString Name;
    // The access layer's provider of the kind; a provider name that holds
    // this or the kind's name, in any letter case, is of the kind.
    QString ProviderName;
    // Further names of the kind on the command line, in any letter case.
    QStringList Aliases;
    // The column type of each generic field type ("string=varchar(255)"; the generic names
    // of TFieldTypeNameMap::GenericName); "unknown" is the column type of the others.
    QStringList ColumnTypes;
    // How a Boolean value is written into SQL text: these words, or 1 and 0 when empty.
    QString TrueLiteral;
    QString FalseLiteral;
    // Whether the kind's catalogue has schemas.
    bool HasSchemas = true;
};

// The registered kinds, in the order of registration.
class TDBKinds {
public:
    // Replaces a kind of the same name.
    static void Register(const TDBKind& kind);
    // The kind of a name, an alias or a provider name (letter case ignored); null when
    // none is registered.
    static const TDBKind* Find(const QString& text);
    static QStringList Names();
    static const std::vector<TDBKind>& All();
};
