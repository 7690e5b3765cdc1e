/*
 * Resolves a script's substitution variables by editing the caller's lines through a pointer.
 * ReadDefinitions fills FDefinitions from the words after each DEFINE, and ApplyDefinitions, which
 * reads that list, must run after it; RemoveDefineLines then blanks the DEFINE commands. Macros
 * and SetMacroValue walk all lines joined with line feeds through ForEachMacro, which skips quoted
 * texts and comments. SetMacroValue then splits the result back into lines, and Resolve runs every
 * step in the order needed.
 */
#include "formats/UDefinedValuesParser.h"

#include "base/UStrUtils.h"

namespace {
// Only space and tab count here, while SplitWords separates words at any character at or below the
// blank.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool IsMacroNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool IsMacroNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Walks a script's text and calls `use(start, end, name)` for each macro outside quoted
// texts and comments: "&&" followed by a name of letters, digits and underscores, or one
// "&" followed by such a name that starts with a letter or an underscore.
template <class F>
void ForEachMacro(const QString& text, F&& use) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // Quoted texts and names, and comments, hold no macros.
        if (const qsizetype next = SkipSqlQuoteOrComment(text, i); next != i) {
            i = next;
            continue;
        }
        // After "&&" a name may start with a digit ("&&1x" is a macro); after a single "&" it must
        // start with a letter or underscore ("&1" is not).
        if (c == u'&') {
            const bool twice = i + 1 < n && text.at(i + 1) == u'&';
            const qsizetype nameStart = i + (twice ? 2 : 1);
            qsizetype j = nameStart;
            if (j < n && (twice ? IsMacroNamePart(text.at(j)) : IsMacroNameStart(text.at(j)))) {
                while (j < n && IsMacroNamePart(text.at(j))) ++j;
                // The range starts at the first ampersand and ends past the name, so a replacement
                // covers the ampersands too.
                use(i, j, text.mid(nameStart, j - nameStart));
                i = j;
                continue;
            }
            // With no name after them, both ampersands are passed, so in "a && b" the second is
            // not taken for a single "&".
            i = nameStart;
            continue;
        }
        ++i;
    }
}

// "name = value" and "name= value" become "name=value": every blank around "=" goes.
QString JoinAroundEquals(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'=') {
            while (!result.isEmpty() && IsBlank(result.back())) result.chop(1);
            result += c;
            while (i + 1 < text.size() && IsBlank(text.at(i + 1))) ++i;
            continue;
        }
        result += c;
    }
    return result;
}
}  // namespace

TDefinedValuesParser::TDefinedValuesParser(QStringList* script)
    : FScript(script),
      FDefinePattern(QStringLiteral("DEFINE.*")),
      FUsePattern(QStringLiteral("&&([\\d|\\w]+)")) {}

QStringList TDefinedValuesParser::SplitWords(const QString& text) {
    QStringList words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        // Blanks, and empty quote pairs, before a word.
        for (;;) {
            while (i < n && text.at(i).unicode() <= u' ') ++i;
            if (i + 1 < n && text.at(i) == u'"' && text.at(i + 1) == u'"')
                i += 2;
            else
                break;
        }
        if (i >= n) break;
        QString word;
        while (i < n && text.at(i).unicode() > u' ') {
            if (text.at(i) == u'"') {
                ++i;
                while (i < n && text.at(i) != u'"') word += text.at(i++);
                if (i < n) ++i;  // the closing quote
            } else {
                word += text.at(i++);
            }
        }
        words << word;
    }
    return words;
}

void TDefinedValuesParser::ReadDefinitions() {
    // 1. Start afresh.
    FDefinitions.clear();
    if (!FScript) return;
    TRegexMatch match(2);
    for (const QString& line : *FScript) {
        // 2. "DEFINE" anywhere in the line (case-sensitive) up to the line's end.
        if (!match.Match(FDefinePattern, line)) continue;
        const QString text = JoinAroundEquals(match.Captured(0).toString());
        // 3. The words after the keyword, each name=value or a bare name.
        const QStringList words = SplitWords(text);
        // Word 0 is the keyword itself; every later word is appended, duplicates included.
        for (qsizetype w = 1; w < words.size(); ++w) FDefinitions << words.at(w);
    }
}

void TDefinedValuesParser::ApplyDefinitions() {
    if (FDefinitions.isEmpty() || !FScript) return;
    TRegexMatch match(2);
    for (QString& line : *FScript) {
        // Each use is replaced where it stands, so that "&&a" never eats into "&&ab".
        QString result;
        qsizetype from = 0, copied = 0;
        bool changed = false;
        // Trace with only a defined: in "&&a &&b" the first use becomes the value and copied moves
        // to 3, the second use is left alone, and the tail " &&b" is added after the loop.
        while (from <= line.size() && match.Match(FUsePattern, line, from)) {
            const qsizetype start = match.CapturedStart(0), end = match.CapturedEnd(0);
            const int at = IndexOfName(FDefinitions, match.Captured(1).toString());
            if (at >= 0) {
                result += QStringView(line).mid(copied, start - copied);
                result += ValueOfEntry(FDefinitions.at(at));
                copied = end;
                changed = true;
            }
            // An empty match would leave from unchanged, so it advances by one to keep the loop
            // moving.
            from = end > start ? end : start + 1;
        }
        if (!changed) continue;
        result += QStringView(line).mid(copied);
        line = result;
    }
}

QString TDefinedValuesParser::AskValue(const QString& name) const {
    const TAskValueFunc& ask = FAskValue ? FAskValue : DefaultAskValue();
    if (!ask) return QString();
    QString value;
    const QString prompt = QStringLiteral("Enter value for \"") + name + u'"';
    if (!ask(QStringLiteral("Set Value"), prompt, value)) return QString();
    return value;
}

void TDefinedValuesParser::RemoveDefineLines() {
    if (!FScript) return;
    for (QString& line : *FScript) {
        const QString text = line.trimmed();
        // ReadDefinitions accepts DEFINE anywhere in a line, but here only a trimmed line that is
        // the keyword, or starts with it and a blank, is cleared; "DEFINED" is kept.
        if (text.startsWith(QLatin1String("DEFINE")) &&
            (text.size() == 6 || text.at(6).unicode() <= u' '))
            line.clear();
    }
}

QStringList TDefinedValuesParser::Macros() const {
    QStringList names;
    if (!FScript) return names;
    ForEachMacro(FScript->join(u'\n'), [&](qsizetype, qsizetype, const QString& name) {
        if (!names.contains(name, Qt::CaseInsensitive)) names << name;
    });
    return names;
}

void TDefinedValuesParser::SetMacroValue(const QString& name, const QString& value) {
    if (!FScript) return;
    const QString text = FScript->join(u'\n');
    QString result;
    qsizetype copied = 0;
    bool changed = false;
    ForEachMacro(text, [&](qsizetype start, qsizetype end, const QString& found) {
        if (found.compare(name, Qt::CaseInsensitive) != 0) return;
        result += QStringView(text).mid(copied, start - copied);
        result += value;
        copied = end;
        changed = true;
    });
    // With no use of the name, the lines are left as they are rather than rebuilt.
    if (!changed) return;
    result += QStringView(text).mid(copied);
    *FScript = result.split(u'\n');
}

void TDefinedValuesParser::Resolve() {
    ReadDefinitions();
    ApplyDefinitions();
    RemoveDefineLines();
    // Defined values are applied and DEFINE lines blanked before the scan, so only the macros that
    // remain are asked for, each once, and each answer replaces all its uses.
    for (const QString& macro : Macros()) SetMacroValue(macro, AskValue(macro));
}

TDefinedValuesParser::TAskValueFunc& TDefinedValuesParser::DefaultAskValue() {
    // A function-local static: one per process, shared by every parser, and returned by reference
    // so the interface can assign it.
    static TAskValueFunc ask;
    return ask;
}
