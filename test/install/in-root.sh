#!/bin/sh
# Runs inside the test root: in a new project DIR, installs the tarball with
# npm (extra npm arguments after the first two), runs `npx tamble` on a copy
# of the sample site and checks its siblings.
set -eu
dir=$1 tarball=$2
shift 2
mkdir -p "$dir" && cd "$dir"
npm init -y >/dev/null
npm install --no-audit --no-fund "$@" "$tarball"
test ! -e node_modules/orvel-tamble/build || { echo "a build directory was made" >&2; exit 1; }
cp -r /test/site site
npx tamble site --quiet
node /test/verify-siblings.js site
