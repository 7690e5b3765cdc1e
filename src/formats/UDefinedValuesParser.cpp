#include "UDefinedValuesParser.h"

#include "UStrUtils.h"

namespace {
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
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
      FUsePattern(QStringLiteral("&&([\\d|\\w]+)")),
      FAskValue(DefaultAskValue()) {}

TDefinedValuesParser::TAskValueFunc& TDefinedValuesParser::DefaultAskValue() {
    static TAskValueFunc ask;
    return ask;
}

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
        while (from <= line.size() && match.Match(FUsePattern, line, from)) {
            const qsizetype start = match.CapturedStart(0), end = match.CapturedEnd(0);
            const int at = IndexOfName(FDefinitions, match.Captured(1).toString());
            if (at >= 0) {
                result += QStringView(line).mid(copied, start - copied);
                result += ValueOfEntry(FDefinitions.at(at));
                copied = end;
                changed = true;
            }
            from = end > start ? end : start + 1;
        }
        if (!changed) continue;
        result += QStringView(line).mid(copied);
        line = result;
    }
}

QString TDefinedValuesParser::AskValue(const QString& name) const {
    QString value;
    if (!FAskValue) return QString();
    const QString prompt = QStringLiteral("Enter value for \"") + name + u'"';
    if (!FAskValue(QStringLiteral("Set Value"), prompt, value)) return QString();
    return value;
}
