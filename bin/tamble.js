#!/usr/bin/env node
'use strict';
// tamble <directory> [options]: pre-compresses a tree of static files; see
// `tamble --help` (its options: lib/option-table.js).

const { main } = require('../lib/cli/main.js');

main(process.argv.slice(2)).then(
  (status) => {
    process.exitCode = status;
  },
  (error) => {
    process.stderr.write(`tamble: ${error && error.stack ? error.stack : error}\n`);
    process.exitCode = 1;
  },
);
