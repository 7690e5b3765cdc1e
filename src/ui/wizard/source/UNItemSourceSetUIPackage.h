#pragma once

#include <memory>

#include "ui/wizard/frame/UPartUIPackage.h"

class TSourceUIPackage;

// The sources of a folder import: the folder choice part (on the folder page) and the
// item source part (the first file's page).
class TNItemSourceSetUIPackage : public TPartUIPackage {
public:
    // Takes ownership of both.
    TNItemSourceSetUIPackage(TPartUIPackage* choice, TSourceUIPackage* item);
    ~TNItemSourceSetUIPackage() override;

    // Both parts on one page.
    void Bind(QWidget* page) override;
    void BindParts(QWidget* choicePage, QWidget* itemPage);

    TPartUIPackage* Choice() const { return FChoice.get(); }
    TSourceUIPackage* Item() const { return FItem.get(); }

private:
    std::unique_ptr<TPartUIPackage> FChoice;
    std::unique_ptr<TSourceUIPackage> FItem;
};
