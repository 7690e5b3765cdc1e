#include "session/UConvertSession.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "base/UDataConvertModel.h"
#include "base/UException.h"
#include "base/UFileWrite.h"
#include "base/ULogger.h"
#include "base/UMyIniFile.h"
#include "base/UStrUtils.h"
#include "session/UConvertItem.h"
#include "session/UConvertMiscOptions.h"
#include "session/UConvertRowsSelectOptions.h"
#include "session/UConvertSessionPartsFactory.h"
#include "session/UDestOptions.h"
#include "session/UDestSetOptions.h"
#include "session/UFileSourceOptions.h"
#include "session/UItemMapOptions.h"
#include "session/USourceOptions.h"
#include "session/USourceSetOptions.h"

// ---- TTaskSession

TTaskSession::~TTaskSession() = default;

void TTaskSession::Save(const QString& path) {
    FileName = path;
    if (QFileInfo::exists(path)) {
        const QString backup = path + QStringLiteral(".bak");
        if (QFileInfo::exists(backup) && !QFile::remove(backup))
            throw Exception(QStringLiteral("Cannot replace \"") + backup + u'"');
        if (!QFile::copy(path, backup))
            throw Exception(QStringLiteral("Cannot copy \"") + path + QStringLiteral("\" to \"") +
                            backup + u'"');
        // The copy holds what the file holds (a logon, too): it is no more readable.
        QFile::setPermissions(backup, QFile::permissions(path));
    }
    FRecentList.Add(path);
}

void TTaskSession::Load(const QString& path) {
    FileName = path;
    FRecentList.Add(path);
}

void TTaskSession::SetFileSetting(const TSessionFileSetting& setting) {
    FRecentList.RegistryKey =
        setting.MruListName.isEmpty()
            ? QString()
            : QStringLiteral("Software\\Quorvane\\Tavrine2\\") + setting.MruListName;
    FileFilter = setting.FileFilter;
    FileExt = setting.FileExt;
    SectionName = setting.SectionName;
}

bool TTaskSession::IsModified() const {
    if (FileName.isEmpty()) return true;
    std::unique_ptr<TTaskSession> stored = NewSessionOfSameType();
    stored->Load(FileName);
    return !stored->SameAs(this);
}

QString TTaskSession::GetTitle() const {
    return FileName.isEmpty() ? GetDescription() : FileName;
}

// ---- TConvertSession

TConvertSession::TConvertSession(TConvertTypeOptions* convertType,
                                 TConvertSessionPartsFactory* factory)
    : FFactory(factory) {
    FConvertType = convertType;
    FModels.emplace_back(convertType);
    if (!FFactory) throw Exception(QStringLiteral("TConvertSession: no session object factory."));
    FSourceSet = FFactory->NewSourceSetOptions(*convertType);
    FModels.emplace_back(FSourceSet);
    FDestSet = FFactory->NewDestSetOptions(*convertType);
    FModels.emplace_back(FDestSet);
    FItemMap = FFactory->NewItemMapOptions(*convertType);
    FModels.emplace_back(FItemMap);
    FRowsSelect = new TConvertRowsSelectOptions();
    FModels.emplace_back(FRowsSelect);
    FMisc = new TConvertMiscOptions();
    FModels.emplace_back(FMisc);
    FItemMap->SetSourceSet(FSourceSet);
    FItemMap->SetDestSet(FDestSet);
    FConvertItem = std::make_unique<TConvertItem>();
}

TConvertSession::~TConvertSession() {
    // The convert item refers to the models.
    FConvertItem.reset();
}

QString TConvertSession::EffectiveSection() {
    if (SectionName.isEmpty()) SectionName = QStringLiteral("Convert");
    return SectionName;
}

namespace {
// Writes a file through a copy beside it: `write` fills the copy (the file's other sections
// are in it already), which then takes the file's place in one step. A write that fails or
// is cut off leaves the file as it was, and no copy behind.
void ReplaceFileWhole(const QString& path, const std::function<void(const QString&)>& write) {
    // 1. The file itself, also where the path is a link to it.
    QFileInfo info(path);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    // 2. The copy, in the same folder (so that the rename cannot cross file systems).
    QTemporaryFile copy(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!copy.open())
        throw Exception(QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                        copy.errorString());
    copy.close();
    if (targetInfo.exists()) {
        QFile old(target);
        if (!old.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read file \"") + path + QStringLiteral("\". ") +
                            old.errorString());
        // Unbuffered: a failing write says why, with the system's reason.
        QFile out(copy.fileName());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
            !WriteFully(out, old.readAll()))
            throw Exception(QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                            FileWriteError(out));
    }
    // 3. Its contents.
    write(copy.fileName());
    // 4. In place of the file, with the file's permissions.
    if (targetInfo.exists()) {
        QFile::setPermissions(copy.fileName(), targetInfo.permissions());
    } else {
        // A new file gets the permissions any new file of the user gets (the copy is private).
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(copy.fileName()).constData(), 0666 & ~mask);
    }
    if (std::rename(QFile::encodeName(copy.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        throw Exception(QStringLiteral("Cannot write file \"") + path + QStringLiteral("\". ") +
                        QString::fromLocal8Bit(std::strerror(errno)));
    copy.setAutoRemove(false);
}
}  // namespace

void TConvertSession::Save(const QString& path) {
    TTaskSession::Save(path);
    ReplaceFileWhole(path, [this](const QString& file) { WriteToFile(file); });
}

void TConvertSession::Load(const QString& path) {
    LoadModels(path, nullptr);
}

QList<TConvertSession::TLoadProblem> TConvertSession::LoadTolerant(const QString& path) {
    QList<TLoadProblem> problems;
    LoadModels(path, &problems);
    return problems;
}

void TConvertSession::LoadModels(const QString& path, QList<TLoadProblem>* problems) {
    TTaskSession::Load(path);
    const QString section = EffectiveSection();
    // The type the session's parts were made for (the file's types, or its extension's).
    const TConvertTypeOptions made = *FConvertType;
    for (size_t i = 0; i < FModels.size(); ++i) {
        const auto& model = FModels[i];
        model->LoadFromIni(path, section);
        if (!problems) {
            model->AfterLoad();
            continue;
        }
        try {
            model->AfterLoad();
        } catch (const std::exception& e) {
            problems->append({int(i), ExceptionMessage(e)});
        }
    }
    if (FConvertType->ConvertType.isEmpty()) {
        // A file without a convert type is of that type, so that the session keeps behaving
        // as its kind and is saved as it (a type the file names alone is not taken).
        FConvertType->ConvertType = made.ConvertType;
        if (FConvertType->ConvertType.isEmpty()) {
            const QString name = QFileInfo(path).fileName();
            const qsizetype dot = name.lastIndexOf(u'.');
            if (dot >= 0) FConvertType->ConvertType = FFactory->GetConvertTypeByExt(name.mid(dot));
        }
        auto named = TConvertTypeOptions::CreateFromName(FConvertType->ConvertType);
        FConvertType->SourceType = made.SourceType.isEmpty() ? named->SourceType : made.SourceType;
        FConvertType->DestType = made.DestType.isEmpty() ? named->DestType : made.DestType;
    }
}

void TConvertSession::CheckCanRun(const QString& path) {
    const QString section = EffectiveSection();
    QString problem;
    if (!TMyIniFile(path).SectionExists(section))
        problem = QStringLiteral("it has no section [") + section + u']';
    if (problem.isEmpty()) problem = FSourceSet->CheckRunKeys(path, section);
    if (problem.isEmpty()) problem = FDestSet->CheckRunKeys(path, section);
    if (!problem.isEmpty())
        throw Exception(QStringLiteral("Cannot run the session file ") + path +
                        QStringLiteral(": ") + problem + u'.');
}

void TConvertSession::WriteToFile(const QString& path) {
    const QString section = EffectiveSection();
    for (const auto& model : FModels) model->SaveToIni(path, section);
}

bool TConvertSession::SameAs(const TTaskSession* other) const {
    auto* o = dynamic_cast<const TConvertSession*>(other);
    if (!o || o->FModels.size() != FModels.size()) return false;
    for (size_t i = 0; i < FModels.size(); ++i)
        if (!FModels[i]->SameAs(o->FModels[i].get())) return false;
    return true;
}

bool TConvertSession::IsBlank() const {
    if (!FileName.isEmpty()) return false;
    if (FDestSet->GetDestDescription().isEmpty()) return true;
    // No file or folder chosen yet: nothing of the user's to lose.
    if (TrimText(FSourceSet->GetSourceDescription()).isEmpty()) return true;
    return GetItemCount() == 0;
}

std::unique_ptr<TTaskSession> TConvertSession::NewSessionOfSameType() const {
    return FFactory->CreateSession(FConvertType->Copy().release());
}

QString TConvertSession::GetDescription() const {
    return QStringLiteral("From : ") + FSourceSet->GetSourceDescription() + CRLF +
           QStringLiteral("To : ") + FDestSet->GetDestDescription();
}

int TConvertSession::GetItemCount() const {
    return FItemMap->GetItemCount();
}

void TConvertSession::ConfigOne(int index) {
    // 1. The item map makes item index current.
    FItemMap->ConfigOne(index);
    // 2. What each model holds now.
    TLogger* log = GlobalLog();
    if (log->IsEnabled(llDebug))
        for (const auto& model : FModels) log->Debug(model->GetDescription());
    // 3. The convert item's options.
    TSourceOptions* source = FSourceSet->GetSourceOptions();
    FConvertItem->IsMultiItem = GetItemCount() > 1;
    FConvertItem->ConvertTypeOptions = FConvertType;
    FConvertItem->SourceOptions = source;
    FConvertItem->DestOptions = FDestSet->GetDestOptions();
    FConvertItem->RowsSelectOptions = FRowsSelect;
    FConvertItem->MiscOptions = FMisc;
    // 4. The run's log file must not be the data it reads.
    if (auto* file = dynamic_cast<TFileSourceOptions*>(source)) {
        if (!FMisc->LogFile.isEmpty() && FMisc->LogFile == file->GetDataLocation())
            throw Exception(QStringLiteral("Log File can not set to Source Data File."));
    }
}

bool TConvertSession::NeedConvertData() const {
    return FConvertItem->NeedConvertData();
}

void TConvertSession::AfterConvertOne(int index) {
    FItemMap->AfterConvertOne(index);
}

QString TConvertSession::GetItemSourceName() const {
    TSourceOptions* source = FSourceSet->GetSourceOptions();
    return source ? source->GetItemName() : QString();
}

QString TConvertSession::GetItemDestName() const {
    TDestOptions* dest = FDestSet->GetDestOptions();
    return dest ? dest->GetItemDestName() : QString();
}

void TConvertSession::UseDestDatabase(TDBObjectFactory* factory,
                                      TDBConvertObjectFactory* convertFactory) {
    if (TDestSetOptions* set = GetDestSetOptions())
        if (TDestOptions* dest = set->GetDestOptions()) dest->UseDatabase(factory, convertFactory);
}
