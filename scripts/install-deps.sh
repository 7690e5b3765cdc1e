#!/bin/sh
# Installs every build and test dependency from Debian's repositories (run as root). clang,
# its sanitizer and fuzzer runtimes (libclang-rt) and llvm (the symbolizer of the reports)
# are for the fuzz targets (scripts/fuzz.sh).
set -eu
export DEBIAN_FRONTEND=noninteractive
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
    build-essential cmake ninja-build pkg-config ccache git ca-certificates \
    qt6-base-dev qt6-base-dev-tools libgl-dev libqscintilla2-qt6-dev \
    libgtest-dev libgmock-dev \
    unixodbc unixodbc-dev odbc-postgresql libsqliteodbc libpq-dev \
    libsqlite3-dev sqlite3 libssh-dev libcurl4-openssl-dev libpcre2-dev libicu-dev \
    postgresql postgresql-client openssh-server openssh-client cron python3 procps iproute2 \
    dpkg-dev librsvg2-bin lintian desktop-file-utils appstream shared-mime-info man-db \
    clang libclang-rt-14-dev llvm
