'use strict';
// orvel-tamble with the options given as JSON in the fourth argument: one
// runTambler call, measured like the plain contender.
const os = require('node:os');
const path = require('node:path');
const { measure, contenderArgs } = require('../lib/measure');

const { directory, resultFile, extensions } = contenderArgs();
const extra = JSON.parse(process.argv[5] || '{}');
const { runTambler } = require(path.join(__dirname, '..', '..'));

measure(resultFile, () =>
  runTambler(
    {
      gzip: false,
      brotli: false,
      ...extra,
      fileExtensions: extensions,
      batchSize: 2 * os.availableParallelism(),
    },
    directory,
  ),
).catch((e) => {
  console.error(e);
  process.exit(1);
});
