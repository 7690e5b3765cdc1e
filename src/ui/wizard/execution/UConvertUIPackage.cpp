/*
 * Bundles the packages of all wizard parts. Six are handed in, and the rows-selection and
 * miscellaneous packages are made here. Bind passes one page to every part in a fixed order.
 */
#include "ui/wizard/execution/UConvertUIPackage.h"

#include "ui/wizard/execution/UConvertMiscUIPackage.h"
#include "ui/wizard/execution/UConvertRowsSelectUIPackage.h"

// The rows-selection and miscellaneous packages are always created here, so callers cannot replace
// them.
TConvertUIPackage::TConvertUIPackage(std::unique_ptr<TPartUIPackage> sourceSet,
                                     std::unique_ptr<TPartUIPackage> destSet,
                                     std::unique_ptr<TPartUIPackage> itemMap,
                                     std::unique_ptr<TPartUIPackage> fieldMap,
                                     std::unique_ptr<TPartUIPackage> preview,
                                     std::unique_ptr<TPartUIPackage> execute)
    : FSourceSet(std::move(sourceSet)),
      FDestSet(std::move(destSet)),
      FItemMap(std::move(itemMap)),
      FFieldMap(std::move(fieldMap)),
      FPreview(std::move(preview)),
      FRowsSelect(std::make_unique<TConvertRowsSelectUIPackage>()),
      FExecute(std::move(execute)),
      FMisc(std::make_unique<TConvertMiscUIPackage>()) {}

TConvertUIPackage::~TConvertUIPackage() = default;

void TConvertUIPackage::Bind(QWidget* page) {
    // Every part is dereferenced, so none of the six packages passed in may be null. Parts bind in
    // the list's order, with execution before miscellaneous.
    for (TPartUIPackage* part : {FSourceSet.get(), FDestSet.get(), FItemMap.get(), FFieldMap.get(),
                                 FPreview.get(), FRowsSelect.get(), FExecute.get(), FMisc.get()})
        part->Bind(page);
}
