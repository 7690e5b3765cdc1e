/*
 * Converts a task between its fields and the two crontab lines that hold it. Writing builds a
 * marker line of quoted key/value pairs and a cron line whose command is made of single-quoted
 * shell words, then escaped for cron. Reading reverses each step through ReadMarker, CronUnescape,
 * Tokenize and ReadCommand. It accepts only the exact form written here and keeps any other
 * command unchanged in RawCommand. Check keeps text a crontab cannot hold from being written, and
 * the remaining methods turn the time part and the stamp time into display text.
 */
#include "tasks/UTaskItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include "tasks/UCronTime.h"

namespace {

// Any line starting with these bytes counts as a marker; ReadMarker reads what follows them.
const QByteArray MarkerStart = "# Tavrine2 task:";
// cron keeps at most this many bytes of a command (it refuses the crontab otherwise).
const int MaxCommandBytes = 998;

// --- the marker line ---

QString MarkerValue(const QString& value) {
    // Backslashes are doubled before quotes are escaped, because ReadMarker takes the character
    // after every backslash literally; a"b becomes "a\"b" and reads back as a"b.
    QString escaped = value;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The key="value" pairs after the marker's start; false when the text is not in that form.
bool ReadMarker(const QString& text, QHash<QString, QString>& values) {
    // Each pass skips spaces and reads one key="value" pair; reaching the end between pairs is
    // success, so an empty text gives true with no values. A key given twice keeps its last value,
    // since QHash::insert replaces.
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && text.at(i) == u' ') ++i;
        if (i >= n) return true;
        const qsizetype eq = text.indexOf(QStringLiteral("=\""), i);
        if (eq < 0) return false;
        const QString key = text.mid(i, eq - i);
        if (key.isEmpty() || key.contains(u' ')) return false;
        QString value;
        i = eq + 2;
        for (;; ++i) {
            if (i >= n) return false;  // no closing quote
            const QChar c = text.at(i);
            if (c == u'"') break;
            // A backslash as the very last character is added as is, and the missing closing quote
            // then fails the read on the next pass.
            if (c == u'\\' && i + 1 < n)
                value += text.at(++i);
            else
                value += c;
        }
        ++i;
        values.insert(key, value);
    }
}

// --- the command ---

// The command as cron hands it to the shell: "\%" is "%" and "\\" is "\" (any other
// backslash stays); an unescaped "%" ends the command (what follows is its input), which no
// entry of this program has: false then, with the part before it.
bool CronUnescape(const QString& command, QString& shell) {
    shell.clear();
    bool escaped = false;
    for (const QChar c : command) {
        if (escaped) {
            escaped = false;
            if (c == u'%' || c == u'\\') {
                // The backslash was appended on the previous pass and is overwritten here: "a\%b"
                // gives "a%b", while "a\nb" keeps both characters.
                shell.back() = c;
                continue;
            }
        } else if (c == u'\\') {
            escaped = true;
        } else if (c == u'%') {
            // An unescaped "%" stops the copy, leaving in shell only the text before it.
            return false;
        }
        shell += c;
    }
    return true;
}

// The shell command as a crontab line holds it. Commands of this program have no
// backslash before a backslash or a "%" (see ShellWord): only "%" needs escaping.
QString CronEscape(const QString& shell) {
    QString command = shell;
    // A value 50% leaves ShellWord as '50'%'' and is written as '50'\%''.
    return command.replace(u'%', QStringLiteral("\\%"));
}

// A shell token: a word (its text after quote removal, how many of its first characters
// were unquoted, whether it holds an unquoted character that the shell treats specially)
// or one of the operators ";" and "&&".
struct TToken {
    QString Text;
    // The word as written, quotes included; ReadCommand compares fixed words such as "2>/dev/null"
    // and "&&" against it.
    QString Raw;
    bool Operator = false;
    // Counts the characters before the first quote or backslash; it tells an assignment NAME=...
    // apart from a quoted word that only looks like one.
    qsizetype UnquotedPrefix = 0;
    // Set only by an unquoted character from the list in Tokenize; ReadCommand refuses such a word
    // wherever a value is expected.
    bool Special = false;
};

// Splits a shell command into tokens; false where it uses quoting this program does not
// write (double quotes, an unclosed quote).
bool Tokenize(const QString& shell, QList<TToken>& tokens) {
    // An unquoted character from this list does not fail tokenizing; it only marks its word
    // Special.
    static const QString special = QStringLiteral("|&<>()$`\"*?[]~#{}");
    tokens.clear();
    qsizetype i = 0;
    const qsizetype n = shell.size();
    while (i < n) {
        const QChar c = shell.at(i);
        if (c == u' ' || c == u'\t') {
            ++i;
            continue;
        }
        TToken token;
        // ";" and "&&" form tokens of their own even without blanks around them, so "2>/dev/null;"
        // splits into "2>/dev/null" and ";".
        if (c == u';') {
            token.Text = token.Raw = QStringLiteral(";");
            token.Operator = true;
            tokens << token;
            ++i;
            continue;
        }
        if (c == u'&' && i + 1 < n && shell.at(i + 1) == u'&') {
            token.Text = token.Raw = QStringLiteral("&&");
            token.Operator = true;
            tokens << token;
            i += 2;
            continue;
        }
        // Once a quote or backslash has appeared, later plain characters no longer add to
        // UnquotedPrefix.
        bool quotedYet = false;
        const qsizetype start = i;
        while (i < n) {
            const QChar ch = shell.at(i);
            if (ch == u' ' || ch == u'\t' || ch == u';') break;
            if (ch == u'&' && i + 1 < n && shell.at(i + 1) == u'&') break;
            // Quoted text goes in unchanged, backslashes included, as the shell takes it: the word
            // 'a\''b' gives the text a\b.
            if (ch == u'\'') {
                const qsizetype close = shell.indexOf(u'\'', i + 1);
                if (close < 0) return false;
                token.Text += shell.mid(i + 1, close - i - 1);
                quotedYet = true;
                i = close + 1;
            } else if (ch == u'\\') {
                // A backslash with nothing after it fails, as an unclosed quote does.
                if (i + 1 >= n) return false;
                token.Text += shell.at(i + 1);
                quotedYet = true;
                i += 2;
            } else {
                if (special.contains(ch)) token.Special = true;
                token.Text += ch;
                if (!quotedYet) ++token.UnquotedPrefix;
                ++i;
            }
        }
        token.Raw = shell.mid(start, i - start);
        tokens << token;
    }
    return true;
}

bool IsPlain(const TToken& token, const char* text) {
    // Compares the raw form, so a quoted 'touch' or 'cd' is not taken as the keyword.
    return !token.Operator && token.Raw == QLatin1String(text);
}

bool IsWord(const TToken& token) {
    return !token.Operator && !token.Special;
}

// The parts of a command of this program's form; false for any other command.
bool ReadCommand(const QString& shell, TTaskItem& task) {
    QList<TToken> tokens;
    if (!Tokenize(shell, tokens)) return false;
    qsizetype i = 0;
    const qsizetype n = tokens.size();
    auto at = [&](qsizetype k) -> const TToken* { return k < n ? &tokens[k] : nullptr; };
    // 1. touch 'stamp' 2>/dev/null;
    if (at(i) && IsPlain(*at(i), "touch")) {
        // All four tokens are required; the ";" arrives as its own token because Tokenize splits
        // it off "2>/dev/null;".
        if (!at(i + 3) || !IsWord(*at(i + 1)) || !IsPlain(*at(i + 2), "2>/dev/null") ||
            at(i + 3)->Raw != QLatin1String(";"))
            return false;
        task.StampFile = at(i + 1)->Text;
        i += 4;
    }
    // 2. cd 'folder' &&
    if (at(i) && IsPlain(*at(i), "cd")) {
        if (!at(i + 2) || !IsWord(*at(i + 1)) || at(i + 2)->Raw != QLatin1String("&&"))
            return false;
        task.WorkingDirectory = at(i + 1)->Text;
        i += 3;
    }
    // 3. NAME='value' ...
    static const QRegularExpression assignment(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
    while (at(i) && IsWord(*at(i))) {
        const TToken& token = *at(i);
        const QRegularExpressionMatch match = assignment.match(token.Text);
        // LANG='C' has the text LANG=C and an unquoted prefix of 5, which equals the match length,
        // so it is an assignment; 'LANG=C' has prefix 0 and ends the list, to be read as the
        // application.
        if (!match.hasMatch() || match.capturedLength() > token.UnquotedPrefix) break;
        task.Environment << token.Text;
        ++i;
    }
    // 4. 'application' 'argument' ...
    if (!at(i) || !IsWord(*at(i))) return false;
    task.ApplicationName = at(i)->Text;
    for (++i; i < n; ++i) {
        if (!IsWord(tokens[i])) return false;
        task.Arguments << tokens[i].Text;
    }
    return true;
}

}  // namespace

QString ShellWord(const QString& text) {
    // Cron reads "\\" as "\" and "\%" as "%" before the shell sees the line; here no
    // backslash is ever followed by another or by "%": each is followed by a closed and
    // reopened quote, and "%" stands outside the quotes (escaped for cron later).
    QString word = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == u'\'')
            word += QStringLiteral("'\\''");
        else if (c == u'\\')
            word += QStringLiteral("\\''");
        else if (c == u'%')
            word += QStringLiteral("'%'");
        else
            word += c;
    }
    return word + u'\'';
}

bool HasControlCharacter(const QString& text) {
    // The control category covers line breaks and tabs; line and paragraph separators are tested
    // apart because they belong to other categories.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return true;
    return false;
}

bool TTaskItem::GetTrigger(TTaskTrigger& trigger) const {
    return TTaskTrigger::FromCronTime(CronTime, trigger);
}

QString TTaskItem::Parameters() const {
    QStringList words;
    for (const QString& argument : Arguments) {
        // A non-empty argument without blanks or double quotes goes as it is. Others are wrapped
        // in double quotes with each inner quote tripled, which SetParameters reads back: a"b
        // becomes "a"""b", and an empty argument becomes "".
        if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') &&
            !argument.contains(u'"')) {
            words << argument;
            continue;
        }
        QString quoted = argument;
        quoted.replace(u'"', QStringLiteral("\"\"\""));
        words << u'"' + quoted + u'"';
    }
    return words.join(u' ');
}

void TTaskItem::SetParameters(const QString& parameters) {
    // As a command line splits: blanks separate words outside double quotes, a double
    // quote opens or closes quoting, three in a row are a literal one; "" is an empty word.
    Arguments.clear();
    QString word;
    bool inWord = false, quoted = false;
    int quotes = 0;
    for (const QChar c : parameters) {
        if (c == u'"') {
            inWord = true;
            // Quotes are counted in runs; the third quote of a run adds one literal quote and
            // starts the count again.
            if (++quotes == 3) {
                quotes = 0;
                word += c;
            }
            continue;
        }
        // A run of one quote toggles quoting when the next other character arrives; a run of two
        // changes nothing but has already started a word. So "" followed by a blank yields an
        // empty word, and "a"""b" reads as a"b.
        if (quotes == 1) quoted = !quoted;
        quotes = 0;
        if (!quoted && c.isSpace()) {
            if (inWord) Arguments << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) Arguments << word;
}

QString TTaskItem::Check() const {
    if (Name.trimmed().isEmpty()) return QStringLiteral("Please enter a name for the task.");
    // A line break in any of these would split the entry into extra crontab lines; the lists are
    // joined so that every item is checked.
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("name"), Name},
        {QStringLiteral("creator"), Creator},
        {QStringLiteral("comment"), Comment},
        {QStringLiteral("application"), ApplicationName},
        {QStringLiteral("parameters"), Arguments.join(u' ')},
        {QStringLiteral("working directory"), WorkingDirectory},
        {QStringLiteral("environment"), Environment.join(u' ')},
        {QStringLiteral("stamp file"), StampFile}};
    for (const auto& [what, text] : texts)
        if (HasControlCharacter(text))
            return QStringLiteral("The task's ") + what +
                   QStringLiteral(
                       " holds a line break or another control character, which a "
                       "crontab cannot hold.");
    // Paths, settings and length are checked only for commands built here; a RawCommand is written
    // back exactly as it was read.
    if (RawCommand.isEmpty()) {
        if (ApplicationName.isEmpty())
            return QStringLiteral("Please enter the application to run.");
        if (!QDir::isAbsolutePath(ApplicationName))
            return QStringLiteral(
                       "Please enter the full path of the application (cron starts "
                       "tasks with a minimal PATH): ") +
                   ApplicationName;
        if (!WorkingDirectory.isEmpty() && !QDir::isAbsolutePath(WorkingDirectory))
            return QStringLiteral("Please enter the full path of the working directory: ") +
                   WorkingDirectory;
        for (const QString& variable : Environment)
            if (!variable.contains(u'='))
                return QStringLiteral("Not a NAME=value setting: ") + variable;
    }
    if (!TCronTime::IsValid(CronTime))
        return QStringLiteral("Cron cannot read the schedule \"") + CronTime + u'"';
    // Measured after cron escaping and in UTF-8, as the crontab line holds it; each "%" in a value
    // costs four bytes ('\%').
    const int bytes = int(CronEscape(ShellCommand()).toUtf8().size());
    if (RawCommand.isEmpty() && bytes > MaxCommandBytes)
        return QStringLiteral(
                   "The task's command is %1 bytes long; cron takes at most %2. "
                   "Shorter paths or fewer parameters make it fit.")
            .arg(bytes)
            .arg(MaxCommandBytes);
    return QString();
}

QString TTaskItem::ShellCommand() const {
    if (!RawCommand.isEmpty()) {
        QString shell;
        // The return value is ignored, so for a raw command containing an unescaped "%" only the
        // text before it is run.
        CronUnescape(RawCommand, shell);
        return shell;
    }
    QStringList parts;
    if (!StampFile.isEmpty())
        parts << QStringLiteral("touch") << ShellWord(StampFile) << QStringLiteral("2>/dev/null;");
    if (!WorkingDirectory.isEmpty())
        parts << QStringLiteral("cd") << ShellWord(WorkingDirectory) << QStringLiteral("&&");
    for (const QString& variable : Environment) {
        const qsizetype eq = variable.indexOf(u'=');
        // Only the value is quoted, so the shell still sees NAME= as an assignment; a setting
        // without "=" (eq -1) would quote the whole text, which Check refuses before any write.
        parts << variable.left(eq + 1) + ShellWord(variable.mid(eq + 1));
    }
    parts << ShellWord(ApplicationName);
    for (const QString& argument : Arguments) parts << ShellWord(argument);
    return parts.join(u' ');
}

QByteArray TTaskItem::CrontabLines() const {
    const QString marker = QString::fromUtf8(MarkerStart) + QStringLiteral(" name=") +
                           MarkerValue(Name) + QStringLiteral(" creator=") + MarkerValue(Creator) +
                           QStringLiteral(" comment=") + MarkerValue(Comment);
    // A raw command is already in cron form, so escaping it again would change it.
    const QString command = RawCommand.isEmpty() ? CronEscape(ShellCommand()) : RawCommand;
    // simplified() collapses runs of blanks inside the time part to one.
    QString line = CronTime.simplified() + u' ' + command;
    // A disabled task stays in the crontab as a comment; FromCrontabLines recognizes it by the
    // leading "#".
    if (!Enabled) line.prepend(u'#');
    return marker.toUtf8() + '\n' + line.toUtf8() + '\n';
}

bool TTaskItem::IsMarker(const QByteArray& line) {
    return line.startsWith(MarkerStart);
}

bool TTaskItem::FromCrontabLines(const QByteArray& marker, const QByteArray& line,
                                 TTaskItem& task) {
    if (!IsMarker(marker)) return false;
    QHash<QString, QString> values;
    if (!ReadMarker(QString::fromUtf8(marker.mid(MarkerStart.size())).trimmed(), values))
        return false;
    TTaskItem result;
    result.Name = values.value(QStringLiteral("name"));
    result.Creator = values.value(QStringLiteral("creator"));
    result.Comment = values.value(QStringLiteral("comment"));
    // A marker without a name makes no task, so the pair is kept as plain lines.
    if (result.Name.isEmpty()) return false;
    // The cron line, commented out while disabled.
    QString text = QString::fromUtf8(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) text.chop(1);
    text = text.trimmed();
    if (text.startsWith(u'#')) {
        result.Enabled = false;
        text = text.mid(1).trimmed();
    }
    // The time part: one "@" word or five fields.
    const int fields = text.startsWith(u'@') ? 1 : 5;
    qsizetype at = 0;
    // Each pass skips blanks, then one field: for "30 2 * * * /bin/x", at stops just after the
    // fifth "*", which gives the time "30 2 * * *" and the command "/bin/x".
    for (int f = 0; f < fields; ++f) {
        while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t')) ++at;
        while (at < text.size() && text.at(at) != u' ' && text.at(at) != u'\t') ++at;
    }
    result.CronTime = text.left(at).simplified();
    if (!TCronTime::IsValid(result.CronTime)) return false;
    const QString command = text.mid(at).trimmed();
    if (command.isEmpty()) return false;
    QString shell;
    // A command with an unescaped "%", or one not in this program's form, is kept verbatim.
    // ReadCommand may have filled some fields before failing, so all of them are cleared.
    if (!CronUnescape(command, shell) || !ReadCommand(shell, result)) {
        result.ApplicationName.clear();
        result.Arguments.clear();
        result.WorkingDirectory.clear();
        result.Environment.clear();
        result.StampFile.clear();
        result.RawCommand = command;
    }
    task = result;
    return true;
}

QString TTaskItem::ScheduleText() const {
    TTaskTrigger trigger;
    if (GetTrigger(trigger)) return trigger.Description();
    return QStringLiteral("As the crontab says: ") + CronTime;
}

QDateTime TTaskItem::NextRunTime(const QDateTime& now) const {
    if (!Enabled) return QDateTime();
    TCronTime time;
    if (!time.Parse(CronTime)) return QDateTime();
    return time.NextRun(now);
}

QString TTaskItem::NextRunText(const QDateTime& now) const {
    TCronTime time;
    // An entry that starts at system start shows that text rather than a date or "Never".
    if (Enabled && time.Parse(CronTime) && time.AtReboot())
        return QStringLiteral("At system start");
    return RunTimeText(NextRunTime(now));
}

QString TTaskItem::RunTimeText(const QDateTime& time) {
    // An invalid time (disabled, unparsable or never reached) shows as "Never".
    if (!time.isValid()) return QStringLiteral("Never");
    // Cron starts tasks at whole minutes: no seconds.
    return QLocale::system().toString(time.date(), QLocale::ShortFormat) + u' ' +
           time.toString(QStringLiteral("HH:mm"));
}

QString TTaskItem::StatusText() const {
    // Being disabled outranks any run history.
    if (!Enabled) return QStringLiteral("Disabled");
    if (!LastRunTime.isValid()) return QStringLiteral("Has not run");
    return QStringLiteral("Ready");
}
