#!/usr/bin/env node
// The package's install script. Where a prebuilt binary fits this machine
// and loads, it is used and nothing is compiled; a source build happens in a
// checkout of the repository, where no binary fits, or when asked with
// --build-from-source (npm_config_build_from_source, the convention of
// node-pre-gyp and prebuild-install). The package works without this script
// wherever a prebuilt binary fits (npm --ignore-scripts, pnpm's default).
'use strict';

const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { chooseBinary } = require('../lib/native/choose-binary.js');

const root = path.join(__dirname, '..');

function buildFromSourceAsked(env) {
  const value = (env.npm_config_build_from_source || '').toLowerCase();
  return value === 'true' || value === '1' || value === 'orvel-tamble';
}

// A clone of the repository is not inside node_modules: its developers
// always build what they edit.
function isCheckout(dir) {
  return !dir.split(path.sep).includes('node_modules');
}

// Loaded here, in the node that runs the install, which is the one that
// will run the package.
function loads(file) {
  try {
    require(file);
    return { ok: true };
  } catch (error) {
    return { ok: false, detail: error.message.split('\n')[0] };
  }
}

function sourceBuild(why) {
  console.error(`orvel-tamble: building the native addon from source (${why})`);
  const result = spawnSync(process.execPath, [path.join(__dirname, 'build.js')], { cwd: root, stdio: 'inherit' });
  process.exit(result.status ?? 1);
}

if (buildFromSourceAsked(process.env)) sourceBuild('--build-from-source');
if (isCheckout(root)) sourceBuild('a checkout of the repository');
const choice = chooseBinary(root, { local: false });
if (!choice.file) sourceBuild(choice.reason);
const check = loads(choice.file);
if (!check.ok) sourceBuild(`the prebuilt binary did not load: ${check.detail}`);
