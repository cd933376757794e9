#!/usr/bin/env bash
# Builds PYM with its tests and runs every test headless; ctest's summary comes last.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/packages.sh
pym_ensure_packages

export QT_QPA_PLATFORM=offscreen
runtime_dir=$(mktemp -d)
trap 'rm -rf "$runtime_dir"' EXIT
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR="$runtime_dir"

werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPYM_WERROR=$werror >/dev/null
cmake --build build-test

# Fuzz targets run for a short while each when clang is present.
if [ -x tests/fuzz/run.sh ] && command -v clang++ >/dev/null; then
  tests/fuzz/run.sh
fi

ctest --test-dir build-test --output-on-failure -j "$(nproc)"
