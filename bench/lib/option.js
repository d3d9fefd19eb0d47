'use strict';
// The value after `name` on a benchmark script's command line
// (`--rounds 5`), or `fallback` when the script was not given it.

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i === -1 ? fallback : process.argv[i + 1];
}

module.exports = { option };
