#!/bin/sh
# Runs inside the test root: in a new project DIR, installs the tarball with
# MANAGER (npm, pnpm or yarn; extra arguments after the first three), checks
# that the install printed no warning about this package and built nothing,
# then runs the command through the manager on a copy of the sample site and
# checks its siblings.
set -eu
dir=$1 tarball=$2 manager=$3
shift 3
mkdir -p "$dir" && cd "$dir"
npm init -y >/dev/null
case $manager in
  npm) set -- npm install --no-audit --no-fund "$@" "$tarball"; run=npx ;;
  pnpm) set -- pnpm add "$@" "$tarball"; run='pnpm exec' ;;
  # Yarn's own default registry is not the one this machine's npm uses.
  yarn) set -- yarn add --registry "$(npm config get registry)" "$@" "file:$tarball"; run=yarn ;;
  *) echo "unknown package manager $manager" >&2; exit 2 ;;
esac
"$@" >install.log 2>&1 || { cat install.log; exit 1; }
cat install.log
if grep -i 'orvel-tamble' install.log | grep -iE 'warn|ignored|error|script'; then
  echo "the install warned about orvel-tamble" >&2
  exit 1
fi
test ! -e node_modules/orvel-tamble/build || { echo "a build directory was made" >&2; exit 1; }
cp -r /test/site site
$run tamble site --quiet
node /test/verify-siblings.js site
