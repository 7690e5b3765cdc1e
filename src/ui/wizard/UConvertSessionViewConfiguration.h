#pragma once

#include <QString>
#include <memory>

#include "base/UObject.h"
#include "session/UConvertSession.h"

class TConvertMiscController;
class TConvertSessionExecuteController;
class TConvertSessionFormMapper;
class TConvertSessionSaveLoadAgent;
class TConvertSessionUIFactory;
class TConvertUIPackage;
class TDataConvertController;
class TFieldMapController;

// The controllers of one wizard, in this order: source set, destination set, item map,
// field map, preview, rows selection, execution, miscellaneous; each with its options
// from the session and its part package, each entered in the form mapper. Changes travel
// between them:
//   source set   -> destination set, item map, field map, preview (source changed);
//   destination  -> item map, field map (destination changed);
//   field map    -> preview (mapping changed).
class TConvertSessionViewConfiguration : public TObject {
public:
    TConvertSessionViewConfiguration(TConvertSession* session, TConvertUIPackage* package);
    ~TConvertSessionViewConfiguration() override;

    // Makes the controllers (through the factory), gives them their options and packages,
    // and joins their changes.
    void Init(const TConvertSessionUIFactory& factory);

    TConvertSession* Session() const { return FSession; }
    TConvertUIPackage* UIPackage() const { return FPackage; }
    TConvertSessionFormMapper* FormMapper() const { return FMapper.get(); }
    TConvertSessionSaveLoadAgent* Agent() const { return FAgent.get(); }

    TDataConvertController* SourceSetController() const { return FSourceSet.get(); }
    TDataConvertController* DestSetController() const { return FDestSet.get(); }
    TDataConvertController* ItemMapController() const { return FItemMap.get(); }
    TFieldMapController* FieldMapController() const;
    TDataConvertController* PreviewController() const { return FPreview.get(); }
    TDataConvertController* RowsSelectController() const { return FRowsSelect.get(); }
    TConvertSessionExecuteController* ExecuteController() const;
    TConvertMiscController* MiscController() const;

    // The session from the file, then every page from the session; what a part of the
    // session could not find (its data file, its table) is answered (see the agent).
    QList<TConvertSession::TLoadProblem> LoadSessionFile(const QString& path);
    // Every page into the session.
    void Collect();
    // Starts the run (false: it did not start).
    bool Run();
    void Stop();
    // Validated pages into the session, then the save dialog.
    bool SaveSession();
    // Whether the wizard may close (a changed session saved when the user wants).
    bool CloseRequest();
    // The written data.
    void View();

private:
    TConvertSession* FSession;
    TConvertUIPackage* FPackage;
    std::unique_ptr<TConvertSessionFormMapper> FMapper;
    std::unique_ptr<TConvertSessionSaveLoadAgent> FAgent;
    std::unique_ptr<TDataConvertController> FSourceSet;
    std::unique_ptr<TDataConvertController> FDestSet;
    std::unique_ptr<TDataConvertController> FItemMap;
    std::unique_ptr<TDataConvertController> FFieldMap;
    std::unique_ptr<TDataConvertController> FPreview;
    std::unique_ptr<TDataConvertController> FRowsSelect;
    std::unique_ptr<TDataConvertController> FExecute;
    std::unique_ptr<TDataConvertController> FMisc;
};
