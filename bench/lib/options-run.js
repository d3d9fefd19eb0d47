'use strict';
// One run of orvel-tamble with the given runTambler options, in its own
// process (contenders/tamble-options.js) over the corpus's extensions, for
// the standalone benchmark scripts: returns its figures.

const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { EXTENSIONS } = require('./corpus');

const contender = path.join(__dirname, '..', 'contenders', 'tamble-options.js');

function runWithOptions(dir, options, resultFile) {
  const child = spawnSync(
    process.execPath,
    [contender, dir, resultFile, EXTENSIONS.join(','), JSON.stringify(options)],
    { stdio: ['ignore', 'ignore', 'inherit'], env: { ...process.env, TAMBLE_LOG: 'error' } },
  );
  if (child.status !== 0) throw new Error(`run ${JSON.stringify(options)} failed`);
  return JSON.parse(fs.readFileSync(resultFile, 'utf8'));
}

module.exports = { runWithOptions };
