#pragma once

#include "ui/wizard/frame/USourceController.h"

class TTxtFileChoiceController;
class TTxtParseController;
class TTxtSourceOptions;

// The text source part of a page: the file choice and the parse settings as its two
// sub-controllers. A chosen file names the source and goes to the parse part; a change of
// the parse settings is the source's change.
class TTxtSourceController : public TSourceController {
public:
    TTxtSourceController();
    ~TTxtSourceController() override;

    void SetOptions(TDataConvertModel* options) override;
    // Another set type than "SetType1To1" drops the file choice: the file comes from the
    // folder page.
    void SetSetType(const QString& setType) override;

    TTxtSourceOptions* SourceOptions() const;
    TTxtFileChoiceController* FileChoiceController() const { return FFileChoice; }
    TTxtParseController* ParseController() const { return FParse; }

    // The file of a folder's item (or a chosen file): named, then shown and detected.
    void SetDataFile(const QString& path);
    // The file the page shows.
    QString DataFile() const;

protected:
    void InitUIForSubControllers() override;

private:
    void FileChosen();

    TTxtFileChoiceController* FFileChoice;
    TTxtParseController* FParse;
};
