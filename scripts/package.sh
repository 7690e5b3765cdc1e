#!/bin/sh
# Builds Tavrine2 into $BUILD_DIR (build/ by default; an existing build is reused) and makes
# its Debian package with CPack: $BUILD_DIR/package/tavrine2_<version>_<arch>.deb. The
# package's path is the last line printed. BUILD_TYPE and CMAKE_ARGS go to the build as in
# scripts/build.sh.
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD_DIR=${BUILD_DIR:-build}
case "$BUILD_DIR" in
    /*) BUILD="$BUILD_DIR" ;;
    *) BUILD="$ROOT/$BUILD_DIR" ;;
esac

# 1. The build.
./scripts/build.sh

# 2. The version comes from CMake; the changelog's latest entry must name it.
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$BUILD/CPackConfig.cmake")
logged=$(dpkg-parsechangelog -l packaging/changelog -S Version)
if [ -z "$version" ] || [ "$version" != "$logged" ]; then
    echo "package.sh: the project's version is \"$version\" but packaging/changelog starts" \
        "with \"$logged\": add a changelog entry for this version." >&2
    exit 1
fi

# 3. The package (dpkg-shlibdeps computes the libraries' packages).
rm -f "$BUILD"/package/tavrine2_*.deb
(cd "$BUILD" && cpack -G DEB --config CPackConfig.cmake) >&2
deb=$(ls "$BUILD"/package/tavrine2_"$version"_*.deb)
echo "$deb"
