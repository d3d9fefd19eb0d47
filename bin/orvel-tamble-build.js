#!/usr/bin/env node
'use strict';
// orvel-tamble-build [cmake options]: builds the native addon from source in
// this package (build/Release/orvel_tamble.node, which the loader then
// prefers), for where no prebuilt binary fits. The package has no install
// script, so this one command works the same under npm, pnpm and yarn.

const { spawnSync } = require('node:child_process');
const path = require('node:path');

const { chooseBinary, localBuildPath } = require('../lib/native/choose-binary.js');

const root = path.join(__dirname, '..');
const fail = (line) => {
  process.stderr.write(`orvel-tamble-build: ${line}\n`);
  process.exit(1);
};

const choice = chooseBinary(root, { local: false });
if (choice.linuxOnly) fail(`cannot build for ${choice.target}: ${choice.reason}`);

const built = spawnSync(process.execPath, [path.join(root, 'scripts', 'build.js'), ...process.argv.slice(2)], {
  cwd: root,
  stdio: 'inherit',
});
if (built.error) fail(built.error.message);
if (built.status !== 0) process.exit(built.status ?? 1);

// Loaded in a child, as the package will load it: a build that does not
// load is a failed build.
const file = localBuildPath(root);
const probe = 'try { require(process.argv[1]) } catch (e) { process.stderr.write(e.message); process.exit(1) }';
const loaded = spawnSync(process.execPath, ['-e', probe, file], { encoding: 'utf8' });
if (loaded.status !== 0) fail(`${file} was built but does not load: ${loaded.stderr.trim().split('\n')[0]}`);
process.stderr.write(`orvel-tamble-build: built ${file}; require('orvel-tamble') loads it\n`);
