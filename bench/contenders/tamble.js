'use strict';
// orvel-tamble: one runTambler call, the Brotli pass and then the gzip pass,
// a large file's Brotli stream split as the command and the plugins split it
// (TAMBLE_BENCH_SPLIT=0: every stream whole). The addon is the package's own
// build, or the file TAMBLE_BENCH_ADDON names (another build, loaded
// directly). With TAMBLE_BENCH_PROGRESS=1 the call takes an onProgress that
// counts its reports: what the progress line of the command costs.
const os = require('node:os');
const path = require('node:path');
const { measure, contenderArgs } = require('../lib/measure');

const { directory, resultFile, extensions } = contenderArgs();
const addonFile = process.env.TAMBLE_BENCH_ADDON;
const { runTambler } = require(addonFile ? path.resolve(addonFile) : path.join(__dirname, '..', '..'));

const options = {
  gzip: true,
  brotli: true,
  fileExtensions: extensions,
  batchSize: 2 * os.availableParallelism(),
  splitBrotli: process.env.TAMBLE_BENCH_SPLIT !== '0',
};
let reports = 0;
if (process.env.TAMBLE_BENCH_PROGRESS === '1')
  options.onProgress = () => {
    reports += 1;
  };

measure(resultFile, () => runTambler(options, directory))
  .then(() => {
    if (options.onProgress && reports === 0) throw new Error('onProgress was never called');
  })
  .catch((e) => {
    console.error(e);
    process.exit(1);
  });
