'use strict';
// orvel-tamble: one runTambler call, the Brotli pass and then the gzip pass.
// The addon is the package's own build, or ORVEL_TAMBLE_ADDON's.
const os = require('node:os');
const path = require('node:path');
const { measure, contenderArgs } = require('../lib/measure');

const { directory, resultFile, extensions } = contenderArgs();
const { runTambler } = require(path.join(__dirname, '..', '..'));

measure(resultFile, () => runTambler({ gzip: true, brotli: true, fileExtensions: extensions, batchSize: 2 * os.availableParallelism() }, directory)).catch((e) => {
  console.error(e);
  process.exit(1);
});
