/*
 * Binds the set package's own widgets, then each of its two parts. Bind puts both parts on one
 * page; BindParts lets them sit on separate pages.
 */
#include "ui/wizard/source/UNItemSourceSetUIPackage.h"

#include "ui/wizard/frame/USourceUIPackage.h"

TNItemSourceSetUIPackage::TNItemSourceSetUIPackage(TPartUIPackage* choice, TSourceUIPackage* item)
    : FChoice(choice), FItem(item) {}

TNItemSourceSetUIPackage::~TNItemSourceSetUIPackage() = default;

void TNItemSourceSetUIPackage::Bind(QWidget* page) {
    BindParts(page, page);
}

void TNItemSourceSetUIPackage::BindParts(QWidget* choicePage, QWidget* itemPage) {
    TPartUIPackage::Bind(choicePage);
    FChoice->Bind(choicePage);
    FItem->Bind(itemPage);
}
