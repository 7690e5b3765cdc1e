#pragma once

#include <QStringList>
#include <vector>

#include "text/UFilterDataReader.h"

// Shows a chosen subset of the wrapped reader's columns in a chosen order. Entry I of
// Indexes (decimal texts, not owned) is the wrapped reader's index of column I, or -1 for
// a column the wrapped reader does not have (empty name and value).
class TPartColumnDataReader : public TFilterDataReader {
public:
    TPartColumnDataReader(TDataReader* inner, const QStringList* indexes);

    const QStringList* Indexes;

    int GetFieldCount() override { return int(Indexes->size()); }
    QString GetFieldName(int index) override;
    QString GetValue(int index) override;
    QString GetFilteredValue(int index) override;
    QStringView FilteredValueView(int index, QString& holder) override;

private:
    // The wrapped reader's index of column index; raises an error for an entry that is not
    // a decimal number.
    int InnerIndex(int index);

    // Parsed entries, remembered per text so that the row loop does not parse per value.
    std::vector<int> FCache;
    std::vector<QString> FCacheText;
};
