#pragma once

#include "ui/wizard/frame/UDataConvertController.h"

class QTableWidget;
class TDestOptions;
class TSourceOptions;

// The preview of a destination that has none: nothing to show.
class TNullPreviewController : public TDataConvertController {
public:
    virtual void SetItemOptions(TSourceOptions* source, TDestOptions* dest) {
        FSource = source;
        FDest = dest;
    }

protected:
    TSourceOptions* FSource = nullptr;
    TDestOptions* FDest = nullptr;
};

// The preview grid of a table destination: the source's sample rows, each column headed
// by the destination field it is mapped to; columns that are not imported are hidden.
class TGridPreviewController : public TNullPreviewController {
public:
    void SourceChanged() override;
    void MappingChanged() override;

protected:
    void LoadControls() override;

private:
    QTableWidget* Grid() const;
    void Reset();
    void Fill();
    void Headers();
    void Widen(int column, const QString& text);
};
