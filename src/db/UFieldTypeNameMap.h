#pragma once

#include <QString>

#include "base/UNameValueList.h"
#include "base/UObject.h"

// Turns a detected field type ("ftString") into the column type text of a DB kind. The map
// is keyed by the generic type name: the identifier lower-cased with every "ft" removed;
// each kind registers its list (TDBKind::ColumnTypes).
class TFieldTypeNameMap : public TObject {
public:
    // The kind text is normalised as provider names are; a kind that is not registered
    // selects no list.
    void SelectKind(const QString& kind);
    const QString& SelectedKind() const { return FKind; }
    // Empty without a selected list. A text field takes the default field type when one is
    // set; a type without an entry maps as "unknown".
    QString MapFieldType(const QString& fieldTypeName) const;

    // "ftWideString" gives "widestring".
    static QString GenericName(const QString& fieldTypeName);

private:
    QString FKind;
    TNameValueList FSelected;
    bool FHasList = false;
};
