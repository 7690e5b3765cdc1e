/*
 * Coordinates a text source's two sub-controllers, a file-choice controller and a parse
 * controller, both registered through AddSubController. A change in the file choice runs
 * FileChosen. FileChosen reads the chosen name from the file-choice view and passes it to
 * SetDataFile. SetDataFile writes the path into the source options, derives the source and table
 * names, shows the path in the package's file edit and then hands it to the parse controller.
 * Parse changes are forwarded unchanged as this controller's own change.
 */
#include "ui/wizard/text/UTxtSourceController.h"

#include <QFileInfo>
#include <algorithm>

#include "session/UTxtSourceOptions.h"
#include "ui/common/UFileNameEdit.h"
#include "ui/wizard/text/UTxtFileChoiceController.h"
#include "ui/wizard/text/UTxtFileChoiceView.h"
#include "ui/wizard/text/UTxtParseController.h"
#include "ui/wizard/text/UTxtParseView.h"
#include "ui/wizard/text/UTxtSourceUIPackage.h"

// Members initialise in declaration order, so the file-choice controller is added before the parse
// controller; each raw pointer keeps what AddSubController hands back.
TTxtSourceController::TTxtSourceController()
    : FFileChoice(AddSubController(std::make_unique<TTxtFileChoiceController>())),
      FParse(AddSubController(std::make_unique<TTxtParseController>())) {
    FFileChoice->OnChange = [this](TDataConvertController*) { FileChosen(); };
    FParse->OnChange = [this](TDataConvertController*) { NotifyChange(); };
}

TTxtSourceController::~TTxtSourceController() = default;

TTxtSourceOptions* TTxtSourceController::SourceOptions() const {
    return dynamic_cast<TTxtSourceOptions*>(FOptions);
}

void TTxtSourceController::SetOptions(TDataConvertModel* options) {
    TSourceController::SetOptions(options);
    TTxtSourceOptions* source = SourceOptions();
    // When the options are not TTxtSourceOptions, both sub-controllers are given null rather than
    // a wrong-typed part.
    FFileChoice->SetOptions(source ? source->FileChoice.get() : nullptr);
    FParse->SetOptions(source ? source->ParseOptions.get() : nullptr);
}

void TTxtSourceController::SetSetType(const QString& setType) {
    TSourceController::SetSetType(setType);
    // FFileChoice itself is not cleared here, which is why InitUIForSubControllers looks it up in
    // SubControllers() before initialising it.
    if (setType != QLatin1String("SetType1To1")) RemoveSubController(FFileChoice);
}

void TTxtSourceController::InitUIForSubControllers() {
    auto* package = CastPackage<TTxtSourceUIPackage>(FPackage, "TTxtSourceUIPackage");
    const auto& subs = SubControllers();
    if (std::find(subs.begin(), subs.end(), FFileChoice) != subs.end())
        FFileChoice->InitUI(package->FileChoice());
    FParse->InitUI(package->Parse());
}

void TTxtSourceController::FileChosen() {
    SetDataFile(FFileChoice->FileChoiceView()->FileName());
}

QString TTxtSourceController::DataFile() const {
    // Returns an empty string while the parse controller has no view.
    return FParse->ParseView() ? FParse->ParseView()->FileName() : QString();
}

void TTxtSourceController::SetDataFile(const QString& path) {
    if (TTxtSourceOptions* options = SourceOptions()) {
        // In the one-to-one set type the path becomes the options' file name; in any other it is
        // stored through SetDataFile instead.
        if (FSetType == QLatin1String("SetType1To1"))
            options->SetFileName(path);
        else
            options->SetDataFile(path);
        // completeBaseName keeps everything before the last dot: for /data/orders.jan.csv both
        // source and table name become orders.jan.
        options->SourceName = QFileInfo(path).completeBaseName();
        options->SourceTableName = options->SourceName;
    }
    // A folder's item shows in the disabled file edit.
    if (auto* package = dynamic_cast<TTxtSourceUIPackage*>(FPackage))
        if (TFileNameEdit* edit = package->FileChoice()->DataFile()) edit->setText(path);
    FParse->SetFileName(path);
}
