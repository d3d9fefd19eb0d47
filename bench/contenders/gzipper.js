'use strict';
// gzipper 7 through its library API (what its `compress` command runs):
// Brotli at its default quality (11) and gzip at level 9 (its default is 6),
// its worker threads (one per CPU) and everything else at its defaults.
const { Compress } = require('gzipper');
const { measure, contenderArgs } = require('../lib/measure');

const { directory, resultFile, extensions } = contenderArgs();
const options = { brotli: true, gzip: true, gzipLevel: 9, include: extensions.map((e) => e.slice(1)) };
measure(resultFile, () => new Compress(directory, null, options).run()).catch((e) => {
  console.error(e);
  process.exit(1);
});
