#!/usr/bin/env node
// npm run demo: compresses a fresh copy of examples/site with the `tamble`
// command's own code and prints its summary. The committed files are never
// touched: the copy lives in a temporary directory, removed afterwards
// unless --keep is given (npm run demo -- --keep).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { main } = require('../lib/cli/main.js');

async function demo() {
  const keep = process.argv.includes('--keep');
  const source = path.join(__dirname, '..', 'examples', 'site');
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-demo-'));
  const site = path.join(work, 'site');
  fs.cpSync(source, site, { recursive: true });
  process.stdout.write(`tamble demo: compressing a copy of examples/site in ${site}\n\n`);
  try {
    return await main([site]);
  } finally {
    if (keep) process.stdout.write(`The copy and its siblings stay in ${site}\n`);
    else fs.rmSync(work, { recursive: true, force: true });
  }
}

demo().then((status) => {
  process.exitCode = status;
});
