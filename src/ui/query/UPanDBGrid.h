#pragma once

#include <QTableView>

class QMenu;
class TQueryResultModel;
class TTextViewerForm;

// How the result grid is selected, and so what "Copy" takes: a column (its title
// clicked), a row (its number clicked), a cell (clicked in the body) or everything (the
// top-left corner, or Ctrl+A).
struct TDBGridSelectOptions {
    enum TMode { ColumnMode, RowMode, CellMode, AllMode };
    TMode Mode = CellMode;
    int Column = 0;
};

// The result grid of the query window: record numbers on the left, the selection modes
// and their copy formats, a text viewer for long values, and its own font.
class TPanDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TPanDBGrid(QWidget* parent = nullptr);
    ~TPanDBGrid() override;

    void SetResult(TQueryResultModel* model);
    TQueryResultModel* Result() const { return FModel; }
    const TDBGridSelectOptions& SelectOptions() const { return FSelect; }

    // The text "Copy" puts on the clipboard in the current mode; empty for an empty result.
    // The column and whole-grid modes read every row that is left first.
    QString CopyText();
    void Copy();
    // Asks for a font (the grid's font preselected) and takes it.
    void ChooseFont();
    // The text viewer with the whole value of a memo, large text or byte cell.
    void ViewCell(const QModelIndex& index);
    // No column wider than `width` pixels.
    void LimitColumnWidths(int width = 200);

    void EnterMode(TDBGridSelectOptions::TMode mode, int column);
    void selectAll() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString Value(int row, int column) const;

    TQueryResultModel* FModel = nullptr;
    TDBGridSelectOptions FSelect;
    QMenu* FMenu;
    TTextViewerForm* FViewer = nullptr;
};
