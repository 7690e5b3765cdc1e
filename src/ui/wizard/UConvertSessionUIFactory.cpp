/*
 * Creates the wizard's page packages, controllers and dialogs for a conversion. It chooses them by
 * role and type, by the source-to-destination multiplicity of TConvertTypeOptions, or by
 * destination type. The role-based creators delegate to the session object factory, either the one
 * given or the global one. The multiplicity-based creators assemble composites from the role-based
 * ones and wrap the parts of an N-to-1 source set. Only 1-to-1 and N-to-1 are handled: every other
 * multiplicity ends in RaiseMultiplicity, which throws, except in NewItemMapController, which
 * returns null.
 */
#include "ui/wizard/UConvertSessionUIFactory.h"

#include <memory>

#include "base/UException.h"
#include "base/UGlobals.h"
#include "base/URttiUtil.h"
#include "session/UConvertSessionObjectFactory.h"
#include "session/UConvertTypeOptions.h"
#include "ui/wizard/UConvertSessionViewConfiguration.h"
#include "ui/wizard/destination/U1ItemDestSetController.h"
#include "ui/wizard/destination/UFieldMapController.h"
#include "ui/wizard/destination/UFieldMapUIPackage.h"
#include "ui/wizard/destination/USetTableDlg.h"
#include "ui/wizard/destination/UTableDestController.h"
#include "ui/wizard/destination/UTableDestUIPackage.h"
#include "ui/wizard/execution/UConvertDlg.h"
#include "ui/wizard/execution/UConvertExecuteUIPackage.h"
#include "ui/wizard/execution/UConvertSessionExecuteController.h"
#include "ui/wizard/execution/UConvertUIPackage.h"
#include "ui/wizard/execution/UGridPreviewController.h"
#include "ui/wizard/execution/UGridPreviewUIPackage.h"
#include "ui/wizard/execution/USummaryDlg.h"
#include "ui/wizard/frame/USourceController.h"
#include "ui/wizard/frame/USourceUIPackage.h"
#include "ui/wizard/source/U1ItemSourceSetController.h"
#include "ui/wizard/source/UFolderChoiceController.h"
#include "ui/wizard/source/UFolderChoiceUIPackage.h"
#include "ui/wizard/source/UNItemSourceSetController.h"
#include "ui/wizard/source/UNItemSourceSetUIPackage.h"
#include "ui/wizard/source/UOpenFolderDlg.h"
#include "ui/wizard/text/UOpenTxtDlg.h"
#include "ui/wizard/text/UTxtSourceController.h"
#include "ui/wizard/text/UTxtSourceUIPackage.h"

// Registers three package-and-controller pairs with TRttiUtil: text source, table destination and
// folder choice.
void RegisterWizardClasses() {
    TRttiUtil::RegisterClass<TTxtSourceUIPackage>();
    TRttiUtil::RegisterClass<TTxtSourceController>();
    TRttiUtil::RegisterClass<TTableDestUIPackage>();
    TRttiUtil::RegisterClass<TTableDestController>();
    TRttiUtil::RegisterClass<TFolderChoiceUIPackage>();
    TRttiUtil::RegisterClass<TFolderChoiceController>();
}

// A null argument falls back to the global session object factory. If both are null, construction
// throws, so FTables is non-null in every method.
TConvertSessionUIFactory::TConvertSessionUIFactory(TConvertSessionObjectFactory* tables)
    : FTables(tables ? tables : Globals().SessionObjectFactory) {
    if (!FTables) throw Exception(QStringLiteral("No session object factory."));
}

// Always throws, with a message that names the creator and gives the options' description.
// GetDescription is reached through const_cast because it is not a const member.
void TConvertSessionUIFactory::RaiseMultiplicity(const QString& creator,
                                                 const TConvertTypeOptions& options) {
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + creator +
                    QStringLiteral(" Error ConvertTypeOptions: ") +
                    const_cast<TConvertTypeOptions&>(options).GetDescription());
}

// --- by role ---

TSourceUIPackage* TConvertSessionUIFactory::NewSourceUIPackage(const QString& sourceType) const {
    // The boolean is true in each source creator and false in each destination creator. The last
    // two arguments give the role and the name of the expected base class.
    return FTables->NewByRole<TSourceUIPackage>(true, sourceType, QStringLiteral("SourceUIPackage"),
                                                QStringLiteral("TSourceUIPackage"));
}

TSourceController* TConvertSessionUIFactory::NewSourceController(const QString& sourceType) const {
    return FTables->NewByRole<TSourceController>(
        true, sourceType, QStringLiteral("SourceController"), QStringLiteral("TSourceController"));
}

TPartUIPackage* TConvertSessionUIFactory::NewSourceSetChoiceUIPackage(
    const QString& sourceType) const {
    return FTables->NewByRole<TPartUIPackage>(true, sourceType,
                                              QStringLiteral("SourceSetChoiceUIPackage"),
                                              QStringLiteral("TPartUIPackage"));
}

TDataConvertController* TConvertSessionUIFactory::NewSourceSetChoiceController(
    const QString& sourceType) const {
    return FTables->NewByRole<TDataConvertController>(true, sourceType,
                                                      QStringLiteral("SourceSetChoiceController"),
                                                      QStringLiteral("TDataConvertController"));
}

TPartUIPackage* TConvertSessionUIFactory::NewDestUIPackage(const QString& destType) const {
    return FTables->NewByRole<TPartUIPackage>(false, destType, QStringLiteral("DestUIPackage"),
                                              QStringLiteral("TPartUIPackage"));
}

TDataConvertController* TConvertSessionUIFactory::NewDestController(const QString& destType) const {
    return FTables->NewByRole<TDataConvertController>(false, destType,
                                                      QStringLiteral("DestController"),
                                                      QStringLiteral("TDataConvertController"));
}

// --- by multiplicity ---

TPartUIPackage* TConvertSessionUIFactory::NewSourceAreaUIPackage(
    const TConvertTypeOptions& options) const {
    // 1-to-1 uses the source type's package as it is. N-to-1 takes the item type that StripSet
    // gives for the set type and pairs a set-choice package with that item's source package.
    if (options.Is1To1()) return NewSourceUIPackage(options.SourceType);
    if (options.IsNTo1()) {
        const QString item = TConvertTypeOptions::StripSet(options.SourceType);
        // Both parts stay owned here until the composite takes them, so a throw from the second
        // creation deletes the first.
        std::unique_ptr<TPartUIPackage> choice(NewSourceSetChoiceUIPackage(item));
        std::unique_ptr<TSourceUIPackage> source(NewSourceUIPackage(item));
        // Marks the single-item package as part of an N-to-1 set.
        source->SetType = QStringLiteral("SetTypeNTo1");
        return new TNItemSourceSetUIPackage(choice.release(), source.release());
    }
    RaiseMultiplicity(QStringLiteral("NewSourceAreaUIPackage"), options);
}

TPartUIPackage* TConvertSessionUIFactory::NewDestAreaUIPackage(
    const TConvertTypeOptions& options) const {
    // Both accepted multiplicities get the same package, chosen by the destination type.
    if (!options.Is1To1() && !options.IsNTo1())
        RaiseMultiplicity(QStringLiteral("NewDestAreaUIPackage"), options);
    return NewDestUIPackage(options.DestType);
}

TDataConvertController* TConvertSessionUIFactory::NewSourceSetController(
    const TConvertTypeOptions& options) const {
    // The 1-to-1 controller is wrapped in T1ItemSourceSetController, so callers receive a set
    // controller in both accepted cases.
    if (options.Is1To1())
        return new T1ItemSourceSetController(NewSourceController(options.SourceType));
    if (options.IsNTo1()) {
        const QString item = TConvertTypeOptions::StripSet(options.SourceType);
        std::unique_ptr<TDataConvertController> choice(NewSourceSetChoiceController(item));
        std::unique_ptr<TSourceController> source(NewSourceController(item));
        return new TNItemSourceSetController(choice.release(), source.release());
    }
    RaiseMultiplicity(QStringLiteral("NewSourceSetController"), options);
}

TDataConvertController* TConvertSessionUIFactory::NewDestSetController(
    const TConvertTypeOptions& options) const {
    if (!options.Is1To1() && !options.IsNTo1())
        RaiseMultiplicity(QStringLiteral("NewDestSetController"), options);
    // Even for N-to-1, the destination controller is wrapped in the one-item set controller.
    return new T1ItemDestSetController(NewDestController(options.DestType));
}

TPartUIPackage* TConvertSessionUIFactory::NewExecuteUIPackage(
    const TConvertTypeOptions& options) const {
    if (options.Is1To1()) return new TConvertExecuteUIPackage();
    // N-to-1 gets the NItem variants of the execution package and, below, of the controller.
    if (options.IsNTo1()) return new TNItemConvertExecuteUIPackage();
    RaiseMultiplicity(QStringLiteral("NewExecuteUIPackage"), options);
}

TDataConvertController* TConvertSessionUIFactory::NewExcuteController(
    const TConvertTypeOptions& options) const {
    if (options.Is1To1()) return new TConvertSessionExecuteController();
    if (options.IsNTo1()) return new TNItemConvertSessionExecuteController();
    RaiseMultiplicity(QStringLiteral("NewExcuteController"), options);
}

TPartUIPackage* TConvertSessionUIFactory::NewItemMapUIPackage(
    const TConvertTypeOptions& options) const {
    if (!options.Is1To1() && !options.IsNTo1())
        RaiseMultiplicity(QStringLiteral("NewItemMapUIPackage"), options);
    return new TPartUIPackage();
}

TDataConvertController* TConvertSessionUIFactory::NewItemMapController(
    const TConvertTypeOptions& options) const {
    // Unlike NewItemMapUIPackage, an unsupported multiplicity returns null here instead of
    // throwing.
    if (!options.Is1To1() && !options.IsNTo1()) return nullptr;
    return new TNullItemMapController();
}

TConvertUIPackage* TConvertSessionUIFactory::NewConvertUIPackage(
    const TConvertTypeOptions& options) const {
    // The parts are built in page order. An unsupported multiplicity throws in this first call,
    // before anything is allocated. A throw from a later call frees the parts already made.
    std::unique_ptr<TPartUIPackage> source(NewSourceAreaUIPackage(options));
    std::unique_ptr<TPartUIPackage> dest(NewDestAreaUIPackage(options));
    std::unique_ptr<TPartUIPackage> itemMap(NewItemMapUIPackage(options));
    // The field map and the preview depend only on the destination type.
    std::unique_ptr<TPartUIPackage> fieldMap(NewFieldMapUIPackage(options.DestType));
    std::unique_ptr<TPartUIPackage> preview(NewPreviewUIPackage(options.DestType));
    std::unique_ptr<TPartUIPackage> execute(NewExecuteUIPackage(options));
    return new TConvertUIPackage(std::move(source), std::move(dest), std::move(itemMap),
                                 std::move(fieldMap), std::move(preview), std::move(execute));
}

// --- by destination type ---

TPartUIPackage* TConvertSessionUIFactory::NewPreviewUIPackage(const QString& destType) const {
    // Only the Table destination has a grid preview; other types get a plain TPartUIPackage.
    // NewPreviewController matches this with TNullPreviewController.
    if (destType == QLatin1String("Table")) return new TGridPreviewUIPackage();
    return new TPartUIPackage();
}

TDataConvertController* TConvertSessionUIFactory::NewPreviewController(
    const QString& destType) const {
    if (destType == QLatin1String("Table")) return new TGridPreviewController();
    return new TNullPreviewController();
}

TPartUIPackage* TConvertSessionUIFactory::NewFieldMapUIPackage(const QString&) const {
    return new TFieldMapUIPackage();
}

TDataConvertController* TConvertSessionUIFactory::NewFieldMapController(
    const TConvertTypeOptions& options) const {
    // Only Table has a field map controller. Any other destination type throws through
    // RaiseMultiplicity, which reports the options' description.
    if (options.DestType == QLatin1String("Table")) return new TTableFieldMapController();
    RaiseMultiplicity(QStringLiteral("NewFieldMapController"), options);
}

TConvertSessionViewConfiguration* TConvertSessionUIFactory::NewViewConfiguration(
    TConvertSession* session, TConvertUIPackage* package) const {
    // Held in a unique_ptr so that a throw from Init deletes it; the caller owns the result.
    auto configuration = std::make_unique<TConvertSessionViewConfiguration>(session, package);
    configuration->Init(*this);
    return configuration.release();
}

// --- pages ---

TWizardDlg* TConvertSessionUIFactory::NewDialog(const QString& itemType,
                                                const QString& dialogType) const {
    // Txt, Csv and Tsv open as single text files. TxtSet is handled by the SourceFirst and
    // SourceSet cases instead, and a Source request for TxtSet reaches the final throw.
    const bool txt = itemType == QLatin1String("Txt") || itemType == QLatin1String("Csv") ||
                     itemType == QLatin1String("Tsv");
    if (dialogType == QLatin1String("Source") && txt) return new TOpenTxtDlg();
    if (dialogType == QLatin1String("SourceFirst") && itemType == QLatin1String("TxtSet"))
        return new TOpenTxtDlg();
    if (dialogType == QLatin1String("SourceSet") && itemType == QLatin1String("TxtSet"))
        return new TOpenFolderDlg(QStringLiteral("*.txt;*.csv;*.tsv;*.dat;*.*"));
    if (dialogType == QLatin1String("Dest") && itemType == QLatin1String("Table"))
        return new TSetTableDlg();
    // Summary and Convert accept any item type. Table gets the previewing summary, and any type
    // containing "Set", such as TxtSet, gets the dialog that outputs every item.
    if (dialogType == QLatin1String("Summary")) {
        if (itemType == QLatin1String("Table")) return new TPreviewSummaryDlg();
        return new TSimpleSummaryDlg();
    }
    if (dialogType == QLatin1String("Convert")) {
        if (itemType.contains(QLatin1String("Set"))) return new TOutputAllDlg();
        return new TOutputDlg();
    }
    // Every other pair throws and names both; for example, Table with Source gives "Error
    // ItemType/DlgType: Table/Source".
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemType + u'/' + dialogType);
}
