#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 (ASan + UBSan) and runs each
# for a while, starting from the seed corpus of documented values.
#
#   test/fuzz/run.sh [seconds per target, default 60]
#
# Environment: FUZZ_CXX (default clang++-14), FUZZ_BUILD_DIR (default
# build-fuzz/ at the top of the repository). A crash leaves its input in the
# build directory (crash-*) and fails the script; rerun it with
#   build-fuzz/<target> build-fuzz/crash-...
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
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
for target in "${targets[@]}"; do
  echo "== building $target"
  "$cxx" "${flags[@]}" "$here/$target.cc" "${sources[@]}" -o "$out/$target" -pthread
done

status=0
for target in "${targets[@]}"; do
  name="${target%_fuzzer}"
  corpus="$out/corpus-$name"
  mkdir -p "$corpus"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$out/$name-")
  [ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
  echo "== running $target for ${seconds}s"
  # The committed seeds are read, never written; new inputs go to $corpus.
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$out/$target" "${args[@]}" "$corpus" "$here/corpus/$name" 2>"$out/$target.log"; then
    status=1
    tail -n 60 "$out/$target.log"
    echo "== $target FAILED (log: $out/$target.log)"
  else
    grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$out/$target.log" | tail -n 2
    echo "== $target passed"
  fi
done
exit "$status"
