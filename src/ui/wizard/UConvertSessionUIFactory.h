#pragma once

#include <QString>

class TConvertSession;
class TConvertSessionObjectFactory;
class TConvertSessionViewConfiguration;
class TConvertTypeOptions;
class TConvertUIPackage;
class TDataConvertController;
class TPartUIPackage;
class TSourceController;
class TSourceUIPackage;
class TWizardDlg;

// The user-interface half of the session object factory: the wizard pages, part packages
// and controllers of a convert type. Classes that depend on the source or destination kind
// are looked up in the session object factory's registration tables and created through
// the class registry (RegisterGuiClasses registers them); the others follow the convert
// type's multiplicity. Every created object belongs to the caller.
class TConvertSessionUIFactory {
public:
    // Without tables: the application's session object factory.
    explicit TConvertSessionUIFactory(TConvertSessionObjectFactory* tables = nullptr);

    TConvertSessionObjectFactory* Tables() const { return FTables; }

    // By role (the class registered for the type).
    TSourceUIPackage* NewSourceUIPackage(const QString& sourceType) const;
    TSourceController* NewSourceController(const QString& sourceType) const;
    TPartUIPackage* NewSourceSetChoiceUIPackage(const QString& sourceType) const;
    TDataConvertController* NewSourceSetChoiceController(const QString& sourceType) const;
    TPartUIPackage* NewDestUIPackage(const QString& destType) const;
    TDataConvertController* NewDestController(const QString& destType) const;

    // By multiplicity; a convert type that is neither one-to-one nor many-to-one raises
    // "TConvertSessionObjectFactory.<creator> Error ConvertTypeOptions: <description>".
    TPartUIPackage* NewSourceAreaUIPackage(const TConvertTypeOptions& options) const;
    TPartUIPackage* NewDestAreaUIPackage(const TConvertTypeOptions& options) const;
    TDataConvertController* NewSourceSetController(const TConvertTypeOptions& options) const;
    TDataConvertController* NewDestSetController(const TConvertTypeOptions& options) const;
    TPartUIPackage* NewExecuteUIPackage(const TConvertTypeOptions& options) const;
    TDataConvertController* NewExcuteController(const TConvertTypeOptions& options) const;
    TPartUIPackage* NewItemMapUIPackage(const TConvertTypeOptions& options) const;
    // Null for a convert type of neither multiplicity.
    TDataConvertController* NewItemMapController(const TConvertTypeOptions& options) const;
    TConvertUIPackage* NewConvertUIPackage(const TConvertTypeOptions& options) const;

    // By destination type.
    TPartUIPackage* NewPreviewUIPackage(const QString& destType) const;
    TDataConvertController* NewPreviewController(const QString& destType) const;
    TPartUIPackage* NewFieldMapUIPackage(const QString& destType) const;
    // "Table": a TTableFieldMapController; any other destination type raises.
    TDataConvertController* NewFieldMapController(const TConvertTypeOptions& options) const;

    // The view configuration of the session and package, with its controllers made,
    // given their options and bound to their packages.
    TConvertSessionViewConfiguration* NewViewConfiguration(TConvertSession* session,
                                                           TConvertUIPackage* package) const;

    // The page for an item type and a role: "Source", "SourceFirst", "SourceSet", "Dest",
    // "Summary", "Convert"; anything else raises "Error ItemType/DlgType: <item>/<dialog>".
    TWizardDlg* NewDialog(const QString& itemType, const QString& dialogType) const;

private:
    [[noreturn]] static void RaiseMultiplicity(const QString& creator,
                                               const TConvertTypeOptions& options);

    TConvertSessionObjectFactory* FTables;
};

// The controllers and packages that the session object factory's tables name, registered
// with the class registry by name (called from RegisterGuiClasses).
void RegisterWizardClasses();
