#!/bin/sh
# On a fresh machine: installs the dependencies, builds Tavrine2 and runs its main job
# unattended.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
./scripts/run-example.sh
