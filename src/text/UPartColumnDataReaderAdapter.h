#pragma once

#include <QStringList>
#include <memory>

#include "base/UObject.h"
#include "text/UPartColumnDataReader.h"

// Makes (and owns) the column-selecting reader that the source options use when not all
// columns are selected.
class TPartColumnDataReaderAdapter : public TObject {
public:
    // Frees the reader made before and returns a new one over inner with indexes.
    TPartColumnDataReader* Wrap(TDataReader* inner, const QStringList* indexes) {
        Reader = std::make_unique<TPartColumnDataReader>(inner, indexes);
        return Reader.get();
    }

    std::unique_ptr<TPartColumnDataReader> Reader;
};
