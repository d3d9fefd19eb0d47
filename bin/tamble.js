#!/usr/bin/env node
'use strict';
// tamble <directory> [--ext .html,.css,...] [--no-brotli] [--no-gzip] [--zstd] [--incremental] [--keep-larger] [--quiet] [--json]
// Pre-compresses a tree of static files; see `tamble --help`.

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
