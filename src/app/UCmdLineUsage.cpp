/*
 * Answers the informational command-line options and picks out a file handed to the interactive
 * tool, working only from the argument list without the program name. InfoOptionOf scans the
 * arguments for a help or version flag, and InfoOptionText turns its answer into the text to
 * print. FileToOpenOf decides whether the arguments are a single file to open rather than an
 * unattended run. The texts are fixed literals built at compile time, and the version line takes
 * its number from a macro that the build may supply.
 */
#include "app/UCmdLineUsage.h"

#include <QFileInfo>

#ifndef TAVRINE_VERSION_TEXT
// Used only when the build does not define the macro; it is joined into the version line at
// compile time.
#define TAVRINE_VERSION_TEXT "0.0.0"
#endif

TInfoOption InfoOptionOf(const QStringList& arguments) {
    // Help wins whatever the order. For "--version -h", Version is remembered first and Help is
    // then returned at "-h". Each comparison takes the whole argument, exact and case-sensitive,
    // so "--HELP" or "pg_password=--help" matches nothing.
    TInfoOption found = TInfoOption::None;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return TInfoOption::Help;
        // The loop does not return here, so a help flag later in the list still wins.
        if (argument == QLatin1String("--version")) found = TInfoOption::Version;
    }
    // None for an empty list or when no argument matched.
    return found;
}

QString FileToOpenOf(const QStringList& arguments) {
    // Exactly one argument, without '=': "session=a.ldr" or any two arguments give empty, which
    // means an unattended run. An empty list also gives empty.
    if (arguments.size() != 1 || arguments.first().contains(u'=')) return QString();
    // The suffix is the text after the last dot, so "orders.backup.LDR" gives "LDR", which matches
    // regardless of case. A name without a dot has an empty suffix and matches none.
    const QFileInfo file(arguments.first());
    for (const char* suffix : {"ldr", "ldm", "tsw"})
        if (file.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return file.absoluteFilePath();
    return QString();
}

QString CmdLineVersionText() {
    // Adjacent literals join at compile time into a single string ending in a line break.
    return QStringLiteral("tavrine2 " TAVRINE_VERSION_TEXT "\n");
}

// A single literal; the doubled backslash before the last line break prints one backslash, so the
// example reads as a shell line continuation.
QString CmdLineUsageText() {
    return QStringLiteral(
        "Usage: tavrine2                  the interactive tool (needs a display)\n"
        "       tavrine2 FILE             the interactive tool, opening a session file\n"
        "                                 (.ldr, .ldm) or a workspace file (.tsw)\n"
        "       tavrine2 NAME=VALUE...    an unattended run: no window, no display\n"
        "       tavrine2 --help | -h      this text\n"
        "       tavrine2 --version        the version\n"
        "\n"
        "Imports delimited text files into DB2, PostgreSQL or SQLite tables.\n"
        "Arguments of an unattended run are name=value pairs, names in any letter case;\n"
        "quote an argument that holds blanks. One thing runs: workspace=, else session=,\n"
        "else a script.\n"
        "\n"
        "What runs:\n"
        "  session=FILE          session file to run (.ldr one file, .ldm a folder)\n"
        "  workspace=FILE        one session file per line, run in order on one logon\n"
        "  sql=FILE              SQL script run on the destination database, statement by\n"
        "                        statement, until the first failing one\n"
        "  dest_sql=FILE         the same as sql=\n"
        "  source_sql=FILE       SQL script for a source database: refused (there is none)\n"
        "  check=1               with session= or workspace=: a dry run that reads and\n"
        "                        checks every row and writes nothing\n"
        "  logfile=FILE          log file of the run, appended to; without it nothing is\n"
        "                        logged. It may not be a file the run reads or writes.\n"
        "\n"
        "The destination:\n"
        "  dbtype=KIND           DB2 (the default), Postgres (also PostgreSQL, pg) or\n"
        "                        Sqlite (also SQLite3); any letter case\n"
        "\n"
        "The logon comes from the arguments below when any argument name contains\n"
        "\"server\" or \"database\"; otherwise from the [TargetDB] section of the session\n"
        "file (a batch file puts it there, password enciphered). Plain forms in brackets.\n"
        "Arguments are visible to other users of the machine (ps): pass a password this way\n"
        "only where that is acceptable.\n"
        "\n"
        "Logon of the DB2 kind:\n"
        "  db2_server=NAME       the database (server=)\n"
        "  db2_hostname=HOST     (hostname=)\n"
        "  db2_port=PORT         (port=)\n"
        "  db2_protocol=NAME     TCPIP, or Standard: the default, a DSN (protocol=)\n"
        "  db2_username=NAME     (username=)\n"
        "  db2_password=TEXT     (password=)\n"
        "  db2_unicode=BOOL      True or False (the default)\n"
        "Logon of the Postgres kind:\n"
        "  pg_database=NAME      the database; also pg_server= (database=, server=)\n"
        "  pg_hostname=HOST      default 127.0.0.1 (hostname=)\n"
        "  pg_port=PORT          default 5432 (port=)\n"
        "  pg_username=NAME      (username=)\n"
        "  pg_password=TEXT      (password=)\n"
        "  pg_unicode=BOOL       True (the default) or False\n"
        "Logon of the Sqlite kind:\n"
        "  sqlite_database=FILE  the database file, created when missing (database=)\n"
        "\n"
        "Exit codes:\n"
        "  0  everything ran and every item was imported completely; a script ran to its end\n"
        "  1  something ran, but an item failed or was only partly imported (rejected rows),\n"
        "     a script statement failed, or a session of a workspace could not run\n"
        "  2  nothing could run: the logon failed, nothing to run was given, a file is\n"
        "     missing or invalid, the log file clashes with a file of the run\n"
        "\n"
        "Files:\n"
        "  ~/.local/share/Tavrine2/config.ini  settings (ODBC drivers, connection strings)\n"
        "  ~/Documents/Tavrine2/               sessions saved by the interactive tool\n"
        "  ~/.local/share/Tavrine2/exception.log  errors of the interactive tool\n"
        "\n"
        "Example:\n"
        "  tavrine2 dbtype=Sqlite sqlite_database=/tmp/shop.db session=orders.ldr \\\n"
        "           logfile=/tmp/orders.log\n"
        "\n"
        "More in tavrine2(1).\n");
}

QString InfoOptionText(TInfoOption option) {
    // No default branch, so each enumerator is handled explicitly and the compiler can warn about
    // one left out.
    switch (option) {
        case TInfoOption::Help:
            return CmdLineUsageText();
        case TInfoOption::Version:
            return CmdLineVersionText();
        case TInfoOption::None:
            break;
    }
    // Reached for None and for any value outside the three enumerators.
    return QString();
}
