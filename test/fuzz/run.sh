#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (ASan + UBSan) and runs each
# for a while, starting from the seed corpus of documented values; the
# targets are built and run side by side (each fuzzer is one process).
#
#   test/fuzz/run.sh [seconds per target, default 60]
#   test/fuzz/run.sh --build-only
#
# Environment: FUZZ_CXX (default clang++-14), FUZZ_BUILD_DIR (default
# build-fuzz/ at the top of the repository). A crash leaves its input in the
# build directory (crash-*) and fails the script; rerun it with
#   build-fuzz/<target> build-fuzz/crash-...
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build_only=false
if [ "${1:-}" = --build-only ]; then build_only=true; shift; fi
seconds="${1:-60}"
cxx="${FUZZ_CXX:-clang++-14}"
out="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
mkdir -p "$out"

# compat/ goes first on the include path: see compat/expected.
flags=(-std=c++2b -O1 -g -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -isystem "$here/compat" -I "$root/src")
# The targets exercise logging, which needs only the common leaf below it.
sources=("$root"/src/logging/*.cc "$root"/src/common/*.cc)

targets=(filter_fuzzer format_fuzzer)
# Runs "$@" once per target, side by side; fails when any fails.
each_target() {
  local pids=() target status=0 i=0
  for target in "${targets[@]}"; do
    "$@" "$target" &
    pids+=($!)
  done
  for target in "${targets[@]}"; do
    wait "${pids[$i]}" || status=1
    i=$((i + 1))
  done
  return "$status"
}

# Built again only when a source or header is newer than the target (CI
# builds the targets beside its other builds, then runs them).
build_target() {
  local newer
  if [ -x "$out/$1" ]; then
    newer=$(find "$0" "$here/$1.cc" "$here/compat" "$root/src/logging" "$root/src/common" -newer "$out/$1" -print -quit)
    [ -z "$newer" ] && { echo "== $1 is up to date"; return 0; }
  fi
  echo "== building $1"
  "$cxx" "${flags[@]}" "$here/$1.cc" "${sources[@]}" -o "$out/$1" -pthread
}
each_target build_target
$build_only && exit 0

run_target() {
  local target=$1 name="${1%_fuzzer}"
  local corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
              -artifact_prefix="$out/$name-")
  [ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
  echo "== running $target for ${seconds}s"
  # The committed seeds are read, never written; new inputs go to $corpus.
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$out/$target" "${args[@]}" "$corpus" "$here/corpus/$name" 2>"$out/$target.log"; then
    # One report at a time: the two fuzzers end together.
    flock "$out/.report.lock" sh -c 'tail -n 60 "$1"; echo "== $2 FAILED (log: $1)"' sh "$out/$target.log" "$target"
    return 1
  fi
  flock "$out/.report.lock" sh -c 'grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$1" | tail -n 2; echo "== $2 passed"' \
    sh "$out/$target.log" "$target"
}
each_target run_target
