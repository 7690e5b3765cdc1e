#!/bin/sh
# Builds the Debian package from the build tree $1 (scripts/package.sh) and checks it:
# its fields and contents, the desktop entry, AppStream metadata, file types and manual
# page as their own validators see them, lintian (no error), whether apt would install it,
# and the packaged program itself: --version, --help and the examples' SQLite job.
set -eu
SRC=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
for tool in dpkg-deb lintian desktop-file-validate appstreamcli man update-mime-database \
            sqlite3; do
    command -v "$tool" >/dev/null ||
        { echo "$tool is missing: scripts/install-deps.sh installs it" >&2; exit 1; }
done

# 1. The package.
deb=$(BUILD_DIR="$BUILD" "$SRC/scripts/package.sh" 2>"$TMP/package.log" | tail -n 1) ||
    { cat "$TMP/package.log" >&2; exit 1; }
[ -f "$deb" ] || { cat "$TMP/package.log" >&2; echo "no package: $deb" >&2; exit 1; }
echo "package: $deb"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-deb -f "$deb" Package)" = tavrine2 ] || fail "package name"
case "$(basename "$deb")" in tavrine2_"$version"_*.deb) ;; *) fail "file name $deb" ;; esac
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
for dep in libc6 libqt6core6 libqt6widgets6 libodbc2 libsqlite3-0 libpq5 qt6-qpa-plugins; do
    echo "$depends" | grep -q "\\b$dep\\b" || fail "Depends lacks $dep"
done
dpkg-deb -f "$deb" Recommends | grep -q odbc-postgresql || fail "Recommends lacks odbc-postgresql"

# 2. Its files, owned by root.
dpkg-deb -c "$deb" > "$TMP/contents"
for path in usr/bin/tavrine2 \
    usr/share/applications/tavrine2.desktop \
    usr/share/metainfo/com.quorvane.tavrine2.metainfo.xml \
    usr/share/mime/packages/tavrine2.xml \
    usr/share/icons/hicolor/scalable/apps/tavrine2.svg \
    usr/share/icons/hicolor/48x48/apps/tavrine2.png \
    usr/share/icons/hicolor/256x256/apps/tavrine2.png \
    usr/share/man/man1/tavrine2.1.gz \
    usr/share/doc/tavrine2/copyright \
    usr/share/doc/tavrine2/changelog.gz \
    usr/share/doc/tavrine2/README.md \
    usr/share/doc/tavrine2/examples/examples.tsw; do
    grep -q " \./$path\$" "$TMP/contents" || fail "missing /$path"
done
grep -v ' root/root ' "$TMP/contents" && fail "files not owned by root"
dpkg-deb -x "$deb" "$TMP/root"
R="$TMP/root"
BIN="$R/usr/bin/tavrine2"

# 3. The desktop entry, the AppStream metadata and the manual page, by their validators.
desktop-file-validate "$R/usr/share/applications/tavrine2.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$R/usr/share/metainfo/com.quorvane.tavrine2.metainfo.xml" ||
    fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$R/usr/share/metainfo/com.quorvane.tavrine2.metainfo.xml" ||
    fail "the metainfo has no release $version"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$R/usr/share/man/man1/tavrine2.1.gz" \
    >/dev/null 2>"$TMP/man.warnings" || fail "man failed"
[ -s "$TMP/man.warnings" ] && { cat "$TMP/man.warnings" >&2; fail "man page warnings"; }
MANWIDTH=200 man -l "$R/usr/share/man/man1/tavrine2.1.gz" 2>/dev/null > "$TMP/man.txt"

# 4. The file types: the database made from the definitions maps each extension to the
#    types that the desktop entry opens, and every one of those is defined.
mkdir -p "$TMP/mime/packages"
cp "$R/usr/share/mime/packages/tavrine2.xml" "$TMP/mime/packages/"
update-mime-database "$TMP/mime" 2>"$TMP/mime.log" || { cat "$TMP/mime.log" >&2; fail "update-mime-database"; }
for pair in ldr:application/x-tavrine2-session ldm:application/x-tavrine2-folder-session \
            tsw:application/x-tavrine2-workspace; do
    grep -q ":${pair#*:}:\*\.${pair%%:*}\$" "$TMP/mime/globs2" || fail "no glob for $pair"
done
types=$(sed -n 's/^MimeType=//p' "$R/usr/share/applications/tavrine2.desktop" | tr ';' ' ')
[ -n "$types" ] || fail "the desktop entry opens no file type"
for type in $types; do
    [ -f "$TMP/mime/${type}.xml" ] || fail "desktop entry type $type is not defined"
done

# 5. lintian: no error (warnings and notes are printed).
lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"

# 6. apt would install it with its dependencies from the archive.
apt-get install -s "$deb" >"$TMP/apt.log" 2>&1 ||
    { cat "$TMP/apt.log" >&2; fail "apt-get install -s"; }

# 7. The packaged program: --version and --help on standard output with exit code 0,
#    without a display, and without writing anything into its home (no log, no settings).
HOMEDIR="$TMP/home"
mkdir -p "$HOMEDIR"
run() {
    env -u DISPLAY -u WAYLAND_DISPLAY HOME="$HOMEDIR" XDG_DATA_HOME= XDG_CONFIG_HOME= \
        QT_QPA_PLATFORM= "$BIN" "$@"
}
out=$(run --version) || fail "--version exit code $?"
[ "$out" = "tavrine2 $version" ] || fail "--version printed \"$out\""
for option in --help -h; do
    run "$option" > "$TMP/help.txt" || fail "$option exit code $?"
done
[ -z "$(ls -A "$HOMEDIR")" ] || { ls -AR "$HOMEDIR" >&2; fail "--help/--version wrote files"; }
keys=$(grep -o '^ *[a-z0-9_]*=' "$TMP/help.txt" | tr -d ' ' | sort -u)
[ "$(echo "$keys" | wc -l)" -ge 20 ] || fail "--help names too few keys: $keys"
for key in $keys session= workspace= sql= logfile= check= dbtype=; do
    grep -q "^ *$key" "$TMP/help.txt" || fail "--help lacks $key"
    grep -q "$key" "$TMP/man.txt" || fail "the manual page lacks $key"
done
for word in "EXIT STATUS" "FILES" "EXAMPLES" "config.ini"; do
    grep -q "$word" "$TMP/man.txt" || fail "the manual page lacks $word"
done

# 8. The main job with the packaged program and the packaged examples, as the manual page
#    shows it: the examples into a SQLite database file.
cp -R "$R/usr/share/doc/tavrine2/examples" "$TMP/work"
DB="$TMP/examples.db"
(
    cd "$TMP/work"
    for arg in sql=create_tables_sqlite.sql workspace=examples.tsw session=prices.ldr; do
        run dbtype=Sqlite sqlite_database="$DB" "$arg" logfile="$TMP/run.log" ||
            { echo "exit code $? for $arg" >&2; exit 1; }
    done
) || { cat "$TMP/run.log" >&2; fail "the examples' job"; }
for table in orders readings prices; do
    n=$(sqlite3 "$DB" "select count(*) from $table" 2>/dev/null || echo 0)
    [ "$n" -gt 0 ] || fail "no rows in $table"
    echo "$table: $n rows"
done

[ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
echo "package checks passed"
