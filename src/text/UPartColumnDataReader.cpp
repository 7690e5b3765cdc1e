/*
 * Maps each column onto a column of the wrapped reader through the text entries of Indexes,
 * parsing each entry once and keeping the result per column. Every value and name call goes
 * through InnerIndex, and an entry of -1 answers an empty string or view without calling the
 * wrapped reader.
 */
#include "text/UPartColumnDataReader.h"

#include "base/UException.h"

TPartColumnDataReader::TPartColumnDataReader(TDataReader* inner, const QStringList* indexes)
    : TFilterDataReader(inner), Indexes(indexes) {}

int TPartColumnDataReader::InnerIndex(int index) {
    const QString& text = Indexes->at(index);
    // The caches grow to cover the highest column asked for; new slots hold a null text, which
    // forces the parse below.
    if (size_t(index) >= FCache.size()) {
        FCache.resize(size_t(index) + 1);
        FCacheText.resize(size_t(index) + 1);
    }
    // The list is not owned and may change between calls: the cache is checked by text.
    if (FCacheText[size_t(index)].isNull() || FCacheText[size_t(index)] != text) {
        bool ok = false;
        // Spaces around the number are allowed: " 3 " gives 3.
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'") + text +
                            QStringLiteral("' is not a valid integer value"));
        FCache[size_t(index)] = value;
        FCacheText[size_t(index)] = text;
    }
    return FCache[size_t(index)];
}

QString TPartColumnDataReader::GetFieldName(int index) {
    const int j = InnerIndex(index);
    return j == -1 ? QString() : Inner->GetFieldName(j);
}

QString TPartColumnDataReader::GetValue(int index) {
    const int j = InnerIndex(index);
    return j == -1 ? QString() : Inner->GetValue(j);
}

QString TPartColumnDataReader::GetFilteredValue(int index) {
    const int j = InnerIndex(index);
    return j == -1 ? QString() : Inner->GetFilteredValue(j);
}

QStringView TPartColumnDataReader::FilteredValueView(int index, QString& holder) {
    const int j = InnerIndex(index);
    return j == -1 ? QStringView() : Inner->FilteredValueView(j, holder);
}
