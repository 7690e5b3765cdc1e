#pragma once

#include <QTableView>
#include <functional>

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
    // Copy: the column and whole-grid modes need every row: when rows are left, they are
    // read first through FetchAllThen (with progress and Stop), and the copy is made
    // once they are all there (nothing when the reading was stopped).
    void Copy();
    std::function<void(std::function<void()> then)> FetchAllThen;
    // A cell whose large value was read only in part: the whole value is read through
    // this (the text viewer shows what was read without it).
    std::function<void(int row, int column)> ViewWholeValue;
    // The text viewer with a text.
    void ShowInViewer(const QString& text);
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
