#pragma once

#include <QStringList>

#include "ui/wizard/frame/UDataConvertController.h"

class TNItemSourceSetOptions;
class TSourceController;

// The sources of a folder import: the folder choice and the item source (the first file's
// settings) as its sub-controllers. A new folder choice gives its first file to the item
// source; the item source's changes are the set's.
class TNItemSourceSetController : public TDataConvertController {
public:
    // Takes ownership of both; the item source is switched to the set type "SetTypeNTo1".
    TNItemSourceSetController(TDataConvertController* choice, TSourceController* item);
    ~TNItemSourceSetController() override;

    void SetOptions(TDataConvertModel* options) override;
    TNItemSourceSetOptions* SetOptionsOfItems() const;
    TDataConvertController* ChoiceController() const { return FChoice; }
    TSourceController* ItemController() const { return FItem; }

    // Shows the first file of the folder choice on the item's page.
    void TakeFirstFile();
    void ShowSample();

protected:
    void InitUIForSubControllers() override;
    void LoadControls() override;
    void OptionsChanged() override;

private:
    TDataConvertController* FChoice;
    TSourceController* FItem;
    QStringList FReadingNotes;
};
