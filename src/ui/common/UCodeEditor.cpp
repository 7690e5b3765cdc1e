/*
 * Sets up a QScintilla editor for the query window and the viewers, with a line-number margin,
 * brace matching, a caret line, the system's fixed-width font and a lexer chosen from THighlight.
 * SetHighlight replaces and owns the lexer, then reapplies the font, because every lexer style
 * carries its own font. SetViewerStyle must follow SetHighlight, since the paper it sets lives in
 * the lexer when there is one. Cursor moves and edits both run KeepLineStartsInView. The context
 * menu enables its commands from the read-only flag, the selection and the undo history.
 */
#include "ui/common/UCodeEditor.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMenu>

TCodeEditor::TCodeEditor(QWidget* parent, THighlight highlight) : QsciScintilla(parent) {
    setUtf8(true);
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    // The margin is as wide as the text "0000", which leaves room for four-digit line numbers.
    setMarginWidth(0, QStringLiteral("0000"));
    setBraceMatching(QsciScintilla::SloppyBraceMatch);
    setTabWidth(4);
    setAutoIndent(true);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QColor(0xf0, 0xf4, 0xfa));
    setScrollWidthTracking(true);
    // With tracking on, the horizontal scroll width starts at one pixel and grows to the widest
    // line drawn, so a short text gets no scroll bar.
    setScrollWidth(1);
    SetHighlight(highlight);
    connect(this, &QsciScintilla::cursorPositionChanged, this, &TCodeEditor::KeepLineStartsInView);
    connect(this, &QsciScintilla::textChanged, this, &TCodeEditor::KeepLineStartsInView);
}

void TCodeEditor::KeepLineStartsInView() {
    // A view scrolled sideways (by a long line, an edit at the right edge) whose caret would
    // be in view unscrolled goes back to the left after a move or an edit (a new text keeps
    // the view's offset otherwise): the first characters of the lines show.
    const long offset = SendScintilla(SCI_GETXOFFSET);
    if (offset <= 0) return;
    const long x = SendScintilla(SCI_POINTXFROMPOSITION, 0UL,
                                 static_cast<long>(SendScintilla(SCI_GETCURRENTPOS)));
    // x is the caret's position in the scrolled view, so x + offset is where it would stand
    // unscrolled. With offset 200, x 50, a viewport of 800 and an average character width of 8,
    // 250 < 784, so the offset goes back to 0. A caret closer than two characters to the right
    // edge keeps the scroll.
    if (x + offset < viewport()->width() - fontMetrics().averageCharWidth() * 2)
        SendScintilla(SCI_SETXOFFSET, 0UL);
}

TCodeEditor::~TCodeEditor() = default;

THighlight TCodeEditor::HighlightOfFile(const QString& path) {
    // Only the last suffix counts, lower-cased: "Dump.SQL" gives Sql, "data.tar.json" gives Json,
    // and a name without a dot gives None.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("sql")) return THighlight::Sql;
    if (suffix == QLatin1String("ini")) return THighlight::Ini;
    if (suffix == QLatin1String("sh")) return THighlight::Shell;
    if (suffix == QLatin1String("bat")) return THighlight::Batch;
    if (suffix == QLatin1String("xml")) return THighlight::Xml;
    if (suffix == QLatin1String("json")) return THighlight::Json;
    return THighlight::None;
}

void TCodeEditor::SetHighlight(THighlight highlight) {
    FHighlight = highlight;
    QsciLexer* lexer = nullptr;
    switch (highlight) {
        case THighlight::Sql: {
            auto* sql = new QsciLexerSQL(this);
            sql->setFoldComments(true);
            lexer = sql;
            break;
        }
        case THighlight::Ini:
            lexer = new QsciLexerProperties(this);
            break;
        case THighlight::Shell:
            lexer = new QsciLexerBash(this);
            break;
        case THighlight::Batch:
            lexer = new QsciLexerBatch(this);
            break;
        case THighlight::Xml:
            lexer = new QsciLexerXML(this);
            break;
        case THighlight::Json:
            lexer = new QsciLexerJSON(this);
            break;
        case THighlight::None:
            break;
    }
    // The new lexer, or none, is installed before the old one is deleted, so the editor never
    // holds a deleted lexer; each lexer is parented to the editor and tracked in FLexer.
    setLexer(lexer);
    delete FLexer;
    FLexer = lexer;
    ApplyFont();
}

void TCodeEditor::ApplyFont() {
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (FLexer) {
        FLexer->setDefaultFont(font);
        FLexer->setFont(font);  // every style of the lexer
    }
    setFont(font);
    setMarginsFont(font);
}

void TCodeEditor::SetViewerStyle() {
    setReadOnly(true);
    setCaretLineVisible(false);
    const QColor page = palette().color(QPalette::Window);
    // A lexer paints its own paper over the editor's, so the page colour goes to the lexer when
    // one is set.
    if (FLexer) {
        FLexer->setDefaultPaper(page);
        FLexer->setPaper(page);
    } else {
        setPaper(page);
    }
}

bool TCodeEditor::HasSelection() const {
    return SendScintilla(SCI_GETSELECTIONEMPTY) == 0;
}

void TCodeEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuEditor"));
    // Copy needs only a selection, so it works in a viewer too; cut, paste and undo also need an
    // editable text.
    const bool editable = !isReadOnly();
    QAction* cut = menu.addAction(QStringLiteral("Cu&t"), this, &QsciScintilla::cut);
    cut->setShortcut(QKeySequence::Cut);
    cut->setEnabled(editable && HasSelection());
    QAction* copyAction = menu.addAction(QStringLiteral("&Copy"), this, &QsciScintilla::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(HasSelection());
    QAction* paste = menu.addAction(QStringLiteral("&Paste"), this, &QsciScintilla::paste);
    paste->setShortcut(QKeySequence::Paste);
    paste->setEnabled(editable);
    QAction* undoAction = menu.addAction(QStringLiteral("&Undo"), this, &QsciScintilla::undo);
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setEnabled(editable && isUndoAvailable());
    menu.addSeparator();
    QAction* all = menu.addAction(QStringLiteral("Select &All"), this, [this] { selectAll(true); });
    all->setShortcut(QKeySequence::SelectAll);
    menu.exec(event->globalPos());
}
