/*
 * One function-local static state backs every TDebugHelper call: the debug memory appender, the
 * names marked as described, and whether the appender was registered.
 */
#include "base/UDebugHelper.h"

namespace {
struct TDebugState {
    TMemoryLogAppender Log;
    QSet<QString> Described;
    bool Added = false;
};

TDebugState& State() {
    static TDebugState state;
    return state;
}
}  // namespace

void TDebugHelper::Init() {
    TDebugState& state = State();
    // The Added flag makes Init idempotent, so repeated calls never register the appender twice
    // with the global logger.
    if (state.Added) return;
    state.Log.SetLevelDebug();
    state.Log.MaxChars = 524288;
    TLog::GetGlobalLogger()->AddAppender(&state.Log);
    state.Added = true;
}

QStringList TDebugHelper::LevelNames() {
    return {QStringLiteral("Debug"), QStringLiteral("Info"), QStringLiteral("Warning"),
            QStringLiteral("Error")};
}

void TDebugHelper::SetLevelName(const QString& name) {
    const qsizetype level = LevelNames().indexOf(name.trimmed());
    // The threshold is llDebug plus the name's index in LevelNames, so "Warning" at index 2 gives
    // llDebug + 2; an unknown name falls back to llDebug.
    State().Log.Threshold = level < 0 ? llDebug : int(llDebug + level);
}

QString TDebugHelper::LevelName() {
    return LevelNames().value(State().Log.Threshold - llDebug, QStringLiteral("Debug"));
}

TMemoryLogAppender* TDebugHelper::DebugLog() {
    return &State().Log;
}
QString TDebugHelper::GetLogText() {
    return State().Log.GetText();
}

void TDebugHelper::ClearLog() {
    State().Log.Clear();
    State().Described.clear();
}

void TDebugHelper::MarkLogged(const QString& name) {
    State().Described.insert(name);
}
bool TDebugHelper::IsLogged(const QString& name) {
    return State().Described.contains(name);
}
