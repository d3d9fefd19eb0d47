#!/usr/bin/env bash
# The shell pipeline: find | xargs -P with Debian's brotli and gzip commands,
# the Brotli pass and then the gzip pass, each with up to JOBS processes of
# PER_CALL files each.
#   shell.sh <directory> <result file> <jobs> <files per call> <.ext>...
# Writes "wall <seconds>" and the children's user and system times to the
# result file. Exits 3 when brotli or gzip is missing.
set -euo pipefail
dir=$1 out=$2 jobs=$3 per_call=$4
shift 4
for tool in brotli gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "missing $tool" >"$out"
    exit 3
  fi
done
names=()
for ext in "$@"; do names+=(-o -name "*$ext"); done
names=("${names[@]:1}")

start=$EPOCHREALTIME
find "$dir" -type f \( "${names[@]}" \) -print0 | xargs -0 -r -P "$jobs" -n "$per_call" brotli -q 11 -w 22 -k -f --
find "$dir" -type f \( "${names[@]}" \) -print0 | xargs -0 -r -P "$jobs" -n "$per_call" gzip -9 -k -n -f --
end=$EPOCHREALTIME
# `times` runs in this shell (not in a pipeline's subshell), so that its
# second line is the user and system time of all the waited-for children.
{
  echo "wall $start $end"
  times
} >"$out"
