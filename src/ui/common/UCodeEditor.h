#pragma once

#include <QString>

#include "ui/common/UQsci.h"

class QsciLexer;

// What an editor's text is highlighted as.
enum class THighlight { None, Sql, Ini, Shell, Batch, Xml, Json };

// The text editor of the query window and the viewers: a monospaced font, highlighting
// by kind, line numbers, and a context menu with the usual edit commands.
class TCodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    explicit TCodeEditor(QWidget* parent = nullptr, THighlight highlight = THighlight::Sql);
    ~TCodeEditor() override;

    void SetHighlight(THighlight highlight);
    THighlight Highlight() const { return FHighlight; }
    // Read-only with the look of a viewer (no caret line, a grey page).
    void SetViewerStyle();

    // Whether text is selected, asked of the editor itself: the flag QsciScintilla keeps
    // (hasSelectedText) stays set when typing replaces a selection.
    bool HasSelection() const;

    // By the lower-cased extension: ".sql", ".ini", ".sh", ".bat", ".xml", ".json".
    static THighlight HighlightOfFile(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ApplyFont();
    void KeepLineStartsInView();

    THighlight FHighlight = THighlight::None;
    QsciLexer* FLexer = nullptr;
};
