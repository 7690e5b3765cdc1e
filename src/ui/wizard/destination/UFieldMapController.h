#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/wizard/frame/UDataConvertController.h"

class TDestOptions;
class TFieldMapView;
class TSourceOptions;

// The map of the source's columns onto the destination's fields: which source columns are
// imported (kept in the source item's options) and, per imported column, the destination
// field with its format and null text (kept in the destination item's options).
//
// The map is made again only when the source's columns or the destination's fields
// change (another file layout, another table), never for the destination's other settings
// (load type, update key, SQL file). Made again, it keeps what the user set wherever it
// still applies: a file column that is still there keeps its Include and NULLIF, and its
// table field with the format while the table has that field. The other rows get the
// automatic map: by name (letter case ignored), by name with ". : \ /" read as "_", then
// by position when there are exactly as many fields as columns. A loaded session gets its
// saved map back, not the automatic one.
class TFieldMapController : public TDataConvertController {
public:
    void SetItemOptions(TSourceOptions* source, TDestOptions* dest);
    TSourceOptions* SourceOptions() const { return FSource; }
    TDestOptions* DestOptions() const { return FDest; }
    TFieldMapView* MapView() const;

    // A map made again when the source's columns differ from the rows.
    void SourceChanged() override;
    // A map made again when the destination's fields differ from the pick list.
    void DestChanged() override;

    // Rows from the source, pick list from the destination, then each row as the user left
    // it where that still applies, else by the automatic map.
    void Rebuild();
    // The destination field the name maps onto: equal without letter case, else equal once
    // ".", ":", "\" and "/" are "_"; empty when none.
    static QString MatchField(const QString& sourceName, const QStringList& fields);

protected:
    // The destination's fields, the formats offered, the format proposed for a field fed by
    // a source column, and the update key that must be mapped.
    virtual QStringList DestFieldNames() const = 0;
    virtual QStringList FormatList() const = 0;
    virtual QString ProposedFormat(const QString& field, int sourceColumn) const = 0;
    // Why a proposed format was proposed (empty: nothing to say); warning when the sample
    // rows cannot decide.
    virtual QString FormatEvidence(const QString& field, int sourceColumn, const QString& format,
                                   bool& warning) const {
        return QString();
    }
    virtual QString UpdateKey() const { return QString(); }
    // The proposed format of a row with its evidence.
    void ShowProposedFormat(int row, const QString& field);

    void SaveControls() override;
    void LoadControls() override;
    TDataConvertView* CreateView() override;
    bool ValidateController() override;

private:
    // One row of the map as the user left it.
    struct TMapRow {
        QString Column;
        bool Included = true;
        QString Field;
        QString Format;
        QString NullIf;
    };
    // The rows of the grid.
    QList<TMapRow> CurrentRows() const;
    // The map the session holds (loaded, or saved before the source could be read): the
    // chosen columns with their records.
    QList<TMapRow> SavedRows() const;
    // The automatic map for the rows not skipped; a field in `taken` is not given again.
    void AutoMap(const QList<bool>& skip, const QStringList& taken);
    void FillRows();
    void FillPickList();
    void FieldChosen(int row);
    bool Refuse(const QString& message, int row);

    TSourceOptions* FSource = nullptr;
    TDestOptions* FDest = nullptr;
};

// The map onto a table: the table's columns, the date formats of its date and time
// columns, proposed from the source's sample rows.
class TTableFieldMapController : public TFieldMapController {
protected:
    QStringList DestFieldNames() const override;
    QStringList FormatList() const override;
    QString ProposedFormat(const QString& field, int sourceColumn) const override;
    QString FormatEvidence(const QString& field, int sourceColumn, const QString& format,
                           bool& warning) const override;
    QString UpdateKey() const override;
};
