#pragma once

#include <memory>

#include "ui/wizard/frame/USourceUIPackage.h"
#include "ui/wizard/text/UTxtFileChoiceUIPackage.h"
#include "ui/wizard/text/UTxtParseUIPackage.h"

// The text source part of a page: the file choice (read-only unless SetType is
// "SetType1To1") and the parse controls.
class TTxtSourceUIPackage : public TSourceUIPackage {
public:
    TTxtSourceUIPackage();
    ~TTxtSourceUIPackage() override;

    void Bind(QWidget* page) override;

    TTxtFileChoiceUIPackage* FileChoice() const { return FFileChoice.get(); }
    TTxtParseUIPackage* Parse() const { return FParse.get(); }

private:
    std::unique_ptr<TTxtFileChoiceUIPackage> FFileChoice;
    std::unique_ptr<TTxtParseUIPackage> FParse;
};
