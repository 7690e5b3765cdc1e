#pragma once

#include <QString>
#include <memory>

#include "base/UDataConvertModel.h"

// Per convert type: the recent-list name, file dialog filter, extension (without the
// point) and INI section name of its session files.
struct TSessionFileSetting {
    QString MruListName;
    QString FileFilter;
    QString FileExt;
    QString SectionName;
};

// What kind of conversion a session is: source type + "To" + destination type.
class TConvertTypeOptions : public TDataConvertModel {
public:
    QString ConvertType;      // "TxtToTable", "TxtSetToTable"
    QString SourceType;       // "Txt", "TxtSet"
    QString DestType;         // "Table"
    QString SourceStoreType;  // "File" or "Url" for a one-file source; empty otherwise

    // Options for a convert type name: the types are the texts around the first "To".
    static std::unique_ptr<TConvertTypeOptions> CreateFromName(const QString& convertType);
    // Options read from the section that DetectSessionSection finds; null when the file
    // has no known section or names no source or destination type. Without a convert type
    // in the file it is source type + "To" + destination type.
    static std::unique_ptr<TConvertTypeOptions> CreateFromFile(const QString& fileName);
    // A copy; an empty source or destination type is filled from ConvertType.
    std::unique_ptr<TConvertTypeOptions> Copy() const;

    void SaveToIni(const QString& fileName, const QString& section) override;
    void LoadFromIni(const QString& fileName, const QString& section) override;
    bool SameAs(const TDataConvertModel* other) const override;
    QString GetDescription() override;

    // Multiplicity, by whether the type texts contain "Set" (letter case significant).
    bool Is1To1() const;
    bool IsNTo1() const;

    // The text before the first "Set" ("TxtSet" -> "Txt"); empty without "Set".
    static QString StripSet(const QString& typeText);
    // "TableSet" -> "tables", "MongoCollectionSet" -> "collections", others "files".
    static QString GetItemNoun(const QString& setType);
};
