/*
 * Owns one file-choice and one parse UI package for its whole lifetime and binds both to the same
 * page after the base package.
 */
#include "ui/wizard/text/UTxtSourceUIPackage.h"

TTxtSourceUIPackage::TTxtSourceUIPackage()
    : FFileChoice(std::make_unique<TTxtFileChoiceUIPackage>()),
      FParse(std::make_unique<TTxtParseUIPackage>()) {}

TTxtSourceUIPackage::~TTxtSourceUIPackage() = default;

void TTxtSourceUIPackage::Bind(QWidget* page) {
    TSourceUIPackage::Bind(page);
    FParse->Bind(page);
    // ReadOnly is set before FFileChoice->Bind so that binding already sees this page's set type.
    FFileChoice->ReadOnly = SetType != QLatin1String("SetType1To1");
    FFileChoice->Bind(page);
}
