#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "base/UObject.h"
#include "formats/UFormatRegex.h"

// Resolves the substitution variables of an SQL script before it runs: lines with DEFINE
// give variables their values, and every "&&name" in the script is replaced by its value.
// Macros the script component still finds are asked from the user through AskValue.
class TDefinedValuesParser : public TObject {
public:
    // Shows an input box (caption, prompt); answers false when the user cancels.
    using TAskValueFunc =
        std::function<bool(const QString& caption, const QString& prompt, QString& value)>;

    // The script's lines are edited in place; the parser does not own them.
    explicit TDefinedValuesParser(QStringList* script);

    QStringList* Script() const { return FScript; }
    // name=value lines (or bare names), in script order; names compare without case.
    const QStringList& Definitions() const { return FDefinitions; }
    const TFormatRegex& DefinePattern() const { return FDefinePattern; }
    const TFormatRegex& UsePattern() const { return FUsePattern; }

    void ReadDefinitions();
    void ApplyDefinitions();
    // The DEFINE commands (lines whose first word is the keyword) are no SQL: each becomes
    // an empty line, so that the lines after it keep their numbers.
    void RemoveDefineLines();

    // The macros the script still holds: "&name" or "&&name" outside quoted texts and
    // comments, each name once (names compare without case), in the order of first use.
    QStringList Macros() const;
    // Every use of the macro (its ampersands included) outside quoted texts and comments
    // becomes the value.
    void SetMacroValue(const QString& name, const QString& value);

    // All of it, in the order a run needs: ReadDefinitions, ApplyDefinitions,
    // RemoveDefineLines, then each macro set to AskValue(macro).
    void Resolve();

    // The user's answer to "Enter value for "name"" in a box titled "Set Value"; empty when
    // cancelled or when no way of asking is set.
    QString AskValue(const QString& name) const;
    void SetAskValueFunc(TAskValueFunc ask) { FAskValue = std::move(ask); }
    // The way of asking of every parser that has none of its own; the user interface
    // installs it once. Unset: every macro gets an empty value.
    static TAskValueFunc& DefaultAskValue();

    // The words of a text: separated by characters at or below the blank; a double-quoted
    // part of a word may hold blanks (the quotes are dropped); an empty pair of double
    // quotes before a word is skipped.
    static QStringList SplitWords(const QString& text);

private:
    QStringList* FScript;
    QStringList FDefinitions;
    TFormatRegex FDefinePattern;
    TFormatRegex FUsePattern;
    TAskValueFunc FAskValue;
};
