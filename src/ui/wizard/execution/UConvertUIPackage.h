#pragma once

#include <memory>

#include "ui/wizard/frame/UPartUIPackage.h"

// The packages of all parts of a wizard, in this order: source set, destination set, item
// map, field map, preview, rows selection, execution, miscellaneous. Binding the whole
// package binds every part to the same page; the wizards bind the parts to their pages one
// by one instead.
class TConvertUIPackage : public TUIPackage {
public:
    TConvertUIPackage(std::unique_ptr<TPartUIPackage> sourceSet,
                      std::unique_ptr<TPartUIPackage> destSet,
                      std::unique_ptr<TPartUIPackage> itemMap,
                      std::unique_ptr<TPartUIPackage> fieldMap,
                      std::unique_ptr<TPartUIPackage> preview,
                      std::unique_ptr<TPartUIPackage> execute);
    ~TConvertUIPackage() override;

    void Bind(QWidget* page) override;

    TPartUIPackage* SourceSet() const { return FSourceSet.get(); }
    TPartUIPackage* DestSet() const { return FDestSet.get(); }
    TPartUIPackage* ItemMap() const { return FItemMap.get(); }
    TPartUIPackage* FieldMap() const { return FFieldMap.get(); }
    TPartUIPackage* Preview() const { return FPreview.get(); }
    TPartUIPackage* RowsSelect() const { return FRowsSelect.get(); }
    TPartUIPackage* Execute() const { return FExecute.get(); }
    TPartUIPackage* Misc() const { return FMisc.get(); }

private:
    std::unique_ptr<TPartUIPackage> FSourceSet;
    std::unique_ptr<TPartUIPackage> FDestSet;
    std::unique_ptr<TPartUIPackage> FItemMap;
    std::unique_ptr<TPartUIPackage> FFieldMap;
    std::unique_ptr<TPartUIPackage> FPreview;
    std::unique_ptr<TPartUIPackage> FRowsSelect;
    std::unique_ptr<TPartUIPackage> FExecute;
    std::unique_ptr<TPartUIPackage> FMisc;
};
