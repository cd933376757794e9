#!/usr/bin/env bash
# Builds PYM and starts it.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
pym_ensure_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYM_TESTS=OFF -DPYM_BENCH=OFF >/dev/null
cmake --build build
exec ./build/pym "$@"
