#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "base/UObject.h"

class QObject;
class TDataConvertModel;
class TDataConvertView;
class TPartUIPackage;

// Moves values between one options object of a session and the controls of a wizard page,
// validates them and tells the other controllers about changes (through the view
// configuration, which sets OnChange).
//
// Protocol: InitUI with the part package (creates the view and hands the packages to the
// sub-controllers); LoadSessionOptions (options into controls, then the sub-controllers);
// SaveSessionOptions (sub-controllers first, then controls into options); Validate (view,
// own check, then sub-controllers, stopping at the first refusal); NotifyChange.
class TDataConvertController : public TObject {
public:
    TDataConvertController();
    ~TDataConvertController() override;

    using TChangeEvent = std::function<void(TDataConvertController* sender)>;
    TChangeEvent OnChange;

    void InitUI(TPartUIPackage* package);
    // Errors are logged as "Class: <class>.LoadSessionOptions, <error>" and raised as
    // "Can not load session".
    void LoadSessionOptions();
    // Errors are logged as "Class: <class>.SaveSessionOptions, <error>" and raised as
    // "Can not save session".
    void SaveSessionOptions();
    bool Validate();
    // SaveSessionOptions, then NotifyChange.
    void SaveAndNotify();
    // When OnChange is set: the options are told first (OptionsChanged), then OnChange.
    void NotifyChange();

    // Notices from the other controllers of the wizard.
    virtual void SourceChanged() {}
    virtual void DestChanged() {}
    virtual void MappingChanged() {}

    virtual void SetOptions(TDataConvertModel* options) { FOptions = options; }
    TDataConvertModel* Options() const { return FOptions; }
    TPartUIPackage* UIPackage() const { return FPackage; }
    TDataConvertView* View() const { return FView.get(); }
    const std::vector<TDataConvertController*>& SubControllers() const { return FSubControllers; }

protected:
    // The controls into the options.
    virtual void SaveControls() {}
    // The options into the controls (the view's events are off meanwhile).
    virtual void LoadControls() {}
    // The view of the controller (owned), or null.
    virtual TDataConvertView* CreateView() { return nullptr; }
    // A controller with sub-controllers initialises them itself; the base raises
    // "Should inherited InitUIForSubControllers for TDataConvertController" when it has any.
    virtual void InitUIForSubControllers();
    virtual bool ValidateController() { return true; }
    // The options learn that they changed, before the others are told (re-read a source,
    // prepare a table structure).
    virtual void OptionsChanged() {}

    // The view's change: the controls into the options, then NotifyChange.
    virtual void ViewChanged(QObject* sender);

    // Appends a sub-controller (owned).
    template <class T>
    T* AddSubController(std::unique_ptr<T> controller) {
        T* raw = controller.get();
        FOwned.push_back(std::move(controller));
        FSubControllers.push_back(raw);
        return raw;
    }
    // Takes a sub-controller out of the list; it stays owned.
    void RemoveSubController(TDataConvertController* controller);

    TPartUIPackage* FPackage = nullptr;
    TDataConvertModel* FOptions = nullptr;

private:
    std::unique_ptr<TDataConvertView> FView;
    std::vector<std::unique_ptr<TDataConvertController>> FOwned;
    std::vector<TDataConvertController*> FSubControllers;
};
