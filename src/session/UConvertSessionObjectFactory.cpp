/*
 * Builds conversion sessions, and the options objects that depend on a convert type, from tables
 * filled at registration. Init runs the four Register hooks that a concrete factory supplies. They
 * fill an extension-to-convert-type table, a file setting per convert type, and two class tables
 * keyed first by role and then by type. Loading reads the convert type from the file, or else from
 * its extension, creates a session bound to this factory, optionally checks that the file can run,
 * and then loads it. The session calls back through the parts-factory interface for its set and
 * map options, which are created by class name and checked by cast.
 */
#include "session/UConvertSessionObjectFactory.h"

#include <QFileInfo>

#include "base/UException.h"
#include "base/URttiUtil.h"
#include "session/UConvertSession.h"
#include "session/UDestOptions.h"
#include "session/UDestSetOptions.h"
#include "session/UItemMapOptions.h"
#include "session/USourceOptions.h"
#include "session/USourceSetChoiceOptions.h"
#include "session/USourceSetOptions.h"

namespace {
// The extension with its point, as the platform cuts it: from the last point of the
// file name; empty when the name has none.
QString ExtensionOf(const QString& path) {
    // Only the file name is searched, so a point in a folder name is ignored: "dir.x/job" gives
    // empty, "job.ldr" gives ".ldr", and "job.tar.ldr" gives ".ldr".
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}
}  // namespace

TConvertSessionObjectFactory::TConvertSessionObjectFactory() = default;
TConvertSessionObjectFactory::~TConvertSessionObjectFactory() = default;

void TConvertSessionObjectFactory::Init() {
    RegisterExtensions();
    RegisterSessionFileSettings();
    RegisterForms();
    RegisterClasses();
}

// The key must include the point, because lookups pass ExtensionOf's result, and ".LDR" and ".ldr"
// are separate keys.
void TConvertSessionObjectFactory::AddExtension(const QString& extWithPoint,
                                                const QString& convertType) {
    FExtensions.SetValue(extWithPoint, convertType);
}

void TConvertSessionObjectFactory::AddSessionFileSetting(const QString& convertType,
                                                         const TSessionFileSetting& setting) {
    // QHash::insert replaces an earlier setting for the same convert type.
    FFileSettings.insert(convertType, setting);
}

// A role's inner list is created on first use with case-sensitive names, so a type registered as
// "txt" is not found by a lookup for "Txt".
void TConvertSessionObjectFactory::AddSourceClass(const QString& type, const QString& role,
                                                  const QString& className) {
    auto it = FSourceClasses.find(role);
    if (it == FSourceClasses.end())
        it = FSourceClasses.insert(role, TNameValueList(Qt::CaseSensitive));
    it->SetValue(type, className);
}

void TConvertSessionObjectFactory::AddDestClass(const QString& type, const QString& role,
                                                const QString& className) {
    auto it = FDestClasses.find(role);
    if (it == FDestClasses.end()) it = FDestClasses.insert(role, TNameValueList(Qt::CaseSensitive));
    it->SetValue(type, className);
}

// Two failures raise separately: a role with no table at all ("TryGetValue False Error"), and a
// role with no entry for the type ("Result Empty Error"); an entry registered with an empty class
// name counts as missing.
QString TConvertSessionObjectFactory::LookupClass(const TClassTable& table, const QString& side,
                                                  const QString& typeWord, const QString& type,
                                                  const QString& role) {
    // Example: GetSourceTypeClass("Csv", "SourceOptions") looks up "Txt", but an error message
    // still names "Csv", the type asked for.
    const QString key = (type == QLatin1String("Csv") || type == QLatin1String("Tsv"))
                            ? QStringLiteral("Txt")
                            : type;
    const QString where = QStringLiteral("TConvertSessionObjectFactory.") + side;
    auto it = table.constFind(role);
    if (it == table.constEnd())
        throw Exception(where + QStringLiteral(" TryGetValue False Error ") + typeWord +
                        QStringLiteral("/ClassType: ") + type + u'/' + role);
    const QString name = it->Value(key);
    if (name.isEmpty())
        throw Exception(where + QStringLiteral(" Result Empty Error ") + typeWord +
                        QStringLiteral("/ClassType: ") + type + u'/' + role);
    return name;
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString& type,
                                                         const QString& role) const {
    return LookupClass(FSourceClasses, QStringLiteral("GetSourceTypeClass"),
                       QStringLiteral("SourceType"), type, role);
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString& type,
                                                       const QString& role) const {
    return LookupClass(FDestClasses, QStringLiteral("GetDestTypeClass"), QStringLiteral("DestType"),
                       type, role);
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(
    const QString& convertType) const {
    return FFileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::GetConvertTypeByExt(const QString& extWithPoint) const {
    return FExtensions.Value(extWithPoint);
}

// Compared exactly, so only these eight spellings count, and set types such as "TxtSet" are not
// file types here.
bool TConvertSessionObjectFactory::IsFileType(const QString& type) {
    static const QStringList fileTypes = {"Txt",   "Csv", "Tsv",  "Ini",
                                          "Excel", "Xml", "Json", "Rdf"};
    return fileTypes.contains(type);
}

// Example: "TxtSourceOptions" becomes "UTxtSourceOptions.TTxtSourceOptions", the form passed to
// TRttiUtil::CreateInstance.
QString TConvertSessionObjectFactory::QualifiedName(const QString& name) {
    return QStringLiteral("U") + name + QStringLiteral(".T") + name;
}

bool TConvertSessionObjectFactory::IsSessionFile(const QString& path) const {
    // A name without a point is never a session file, even if an empty extension were registered.
    const QString ext = ExtensionOf(path);
    return !ext.isEmpty() && FExtensions.Contains(ext);
}

// The convert type is copied before construction because the session takes ownership of the
// options; an unregistered type leaves the session's filter, extension, section and recent-list
// name empty.
std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::CreateSession(
    TConvertTypeOptions* options) {
    const QString convertType = options->ConvertType;
    auto session = std::make_unique<TConvertSession>(options, this);
    session->SetFileSetting(GetSessionFileSetting(convertType));
    return session;
}

// The base adds no check of its own, so a run loads as LoadSession does; the convert factory
// overrides this to check the file first.
std::unique_ptr<TTaskSession> TSessionObjectFactory::LoadSessionToRun(const QString& path) {
    return LoadSession(path);
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::LoadSession(const QString& path) {
    return Load(path, false);
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::LoadSessionToRun(const QString& path) {
    return Load(path, true);
}

std::unique_ptr<TTaskSession> TConvertSessionObjectFactory::Load(const QString& path, bool toRun) {
    // 1. The convert type from the file, else from its extension.
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromFile(path);
    // The extension lookup yields an empty name when the extension is not registered, and
    // CreateFromName then gives options with empty types.
    if (!options)
        options = TConvertTypeOptions::CreateFromName(GetConvertTypeByExt(ExtensionOf(path)));
    // 2. A session of that type; for a run, one whose file has what the run needs.
    std::unique_ptr<TConvertSession> session = CreateSession(options.release());
    // CheckCanRun raises before Load, so a file that lacks what a run needs is refused without
    // reading any model.
    if (toRun) session->CheckCanRun(path);
    // 3. Loaded.
    session->Load(path);
    return session;
}

TObject* TConvertSessionObjectFactory::CreateByName(const QString& className) {
    return TRttiUtil::CreateInstance(QualifiedName(className));
}

// Example: a registered name "TxtSourceOptions" whose object is not a TSourceOptions gives "Cast
// Error: TSourceOptions to TTxtSourceOptions, Real type: " plus the object's class name, or "nil"
// when nothing was created.
void TConvertSessionObjectFactory::RaiseCastError(const QString& baseName, const QString& requested,
                                                  const QString& real) {
    throw Exception(QStringLiteral("Cast Error: ") + baseName + QStringLiteral(" to ") + requested +
                    QStringLiteral(", Real type: ") + real);
}

void TConvertSessionObjectFactory::RaiseMultiplicity(const QString& creator,
                                                     const TConvertTypeOptions& options) {
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + creator +
                    QStringLiteral(" Error ConvertTypeOptions: ") +
                    const_cast<TConvertTypeOptions&>(options).GetDescription());
}

TSourceOptions* TConvertSessionObjectFactory::NewSourceOptions(const QString& sourceType) {
    return NewByRole<TSourceOptions>(true, sourceType, QStringLiteral("SourceOptions"),
                                     QStringLiteral("TSourceOptions"));
}

TSourceSetChoiceOptions* TConvertSessionObjectFactory::NewSourceSetChoiceOptions(
    const QString& sourceType) {
    return NewByRole<TSourceSetChoiceOptions>(true, sourceType,
                                              QStringLiteral("SourceSetChoiceOptions"),
                                              QStringLiteral("TSourceSetChoiceOptions"));
}

// The unique_ptr frees the object if EnsureWriters raises. The options leave the factory with
// writers already made, so a later EnsureWriters does nothing.
TDestOptions* TConvertSessionObjectFactory::NewDestOptions(const QString& destType) {
    std::unique_ptr<TDestOptions> dest(NewByRole<TDestOptions>(
        false, destType, QStringLiteral("DestOptions"), QStringLiteral("TDestOptions")));
    dest->EnsureWriters();
    return dest.release();
}

// A 1:1 type such as "TxtToTable" gets a one-item set with source options for "Txt". An N:1 type
// such as "TxtSetToTable" has "Set" stripped to "Txt" and gets an N-item set with both choice and
// source options for "Txt". A destination type containing "Set" makes both tests false and raises.
TSourceSetOptions* TConvertSessionObjectFactory::NewSourceSetOptions(
    const TConvertTypeOptions& options) {
    if (options.Is1To1()) {
        auto set = std::make_unique<T1ItemSourceSetOptions>(options.SourceType);
        set->SetSourceOptions(NewSourceOptions(options.SourceType));
        return set.release();
    }
    if (options.IsNTo1()) {
        const QString itemType = TConvertTypeOptions::StripSet(options.SourceType);
        auto set =
            std::make_unique<TNItemSourceSetOptions>(itemType, QStringLiteral("SetTypeNTo1"));
        set->SetChoiceOptions(NewSourceSetChoiceOptions(itemType));
        set->SetSourceOptions(NewSourceOptions(itemType));
        return set.release();
    }
    RaiseMultiplicity(QStringLiteral("NewSourceSetOptions"), options);
}

TDestSetOptions* TConvertSessionObjectFactory::NewDestSetOptions(
    const TConvertTypeOptions& options) {
    // This raises only when the destination type contains "Set"; both multiplicities get a
    // one-item destination set on DestType.
    if (!options.Is1To1() && !options.IsNTo1())
        RaiseMultiplicity(QStringLiteral("NewDestSetOptions"), options);
    auto set = std::make_unique<T1ItemDestSetOptions>(options.DestType);
    set->SetDestOptions(NewDestOptions(options.DestType));
    return set.release();
}

TItemMapOptions* TConvertSessionObjectFactory::NewItemMapOptions(
    const TConvertTypeOptions& options) {
    // Only the multiplicity chooses the class; the options' types are not passed to the item map.
    if (options.Is1To1()) return new T1To1ItemMapOptions();
    if (options.IsNTo1()) return new TNTo1ItemMapOptions();
    RaiseMultiplicity(QStringLiteral("NewItemMapOptions"), options);
}
