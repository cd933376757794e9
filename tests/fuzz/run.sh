#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while on a copy of its
# seed corpus (tests/fuzz/corpus/<name without fuzz_>). A crash fails the script; the
# crashing input is kept in build-fuzz/crashes/<target>/.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
seconds=${PYM_FUZZ_SECONDS:-30}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPYM_FUZZ=ON -DPYM_TESTS=OFF -DPYM_BENCH=OFF >/dev/null

targets=()
for source in tests/fuzz/fuzz_*.cpp; do
  [ -e "$source" ] || continue
  targets+=("$(basename "$source" .cpp)")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cmake --build build-fuzz --target "${targets[@]}" >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  exit 1
fi
status=0
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  seeds="tests/fuzz/corpus/${target#fuzz_}"
  if [ -d "$seeds" ]; then
    cp -r "$seeds/." "$corpus/"
  fi
  crashes="$root/build-fuzz/crashes/$target"
  mkdir -p "$crashes"
  echo "fuzzing $target for ${seconds}s"
  if ! (cd "$work" && "$root/build-fuzz/tests/fuzz/$target" -max_total_time="$seconds" \
          -artifact_prefix="$crashes/" "$corpus" >"$work/$target.log" 2>&1); then
    echo "$target FAILED; input kept in $crashes" >&2
    tail -n 40 "$work/$target.log" >&2
    status=1
  else
    grep -E '^Done|#[0-9]+.*DONE' "$work/$target.log" | tail -n 1 || true
  fi
done
exit $status
