#!/usr/bin/env node
// The package.json that `npm pack` puts in the tarball: this checkout's,
// without `prepare`. In a clone, `npm install` builds the addon through
// `prepare`; an installer that meets it in a tarball warns about an install
// script (npm 11) or refuses the package (pnpm's defaults), though it never
// runs there. Run by prepack (--strip, after the prebuilt binaries) and
// postpack (--restore): the original text waits in package.json.packing
// meanwhile, and a pack that stopped half-way is mended by the next one.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// The lifecycle scripts an installer runs, or warns about, for a package it
// installs.
const INSTALL_SCRIPTS = ['preinstall', 'install', 'postinstall', 'prepare'];

/** The manifest text with no install script, in the same layout. */
function packedManifest(text) {
  const manifest = JSON.parse(text);
  for (const name of INSTALL_SCRIPTS) delete manifest.scripts?.[name];
  return `${JSON.stringify(manifest, null, 2)}\n`;
}

function main(root, mode) {
  const file = path.join(root, 'package.json');
  const saved = `${file}.packing`;
  if (fs.existsSync(saved)) fs.renameSync(saved, file);
  if (mode === '--restore') return;
  if (mode !== '--strip') throw new Error(`usage: pack-manifest.js --strip | --restore (got ${mode})`);
  const text = fs.readFileSync(file, 'utf8');
  fs.writeFileSync(saved, text);
  fs.writeFileSync(file, packedManifest(text));
}

if (require.main === module) main(path.join(__dirname, '..'), process.argv[2]);

module.exports = { packedManifest, INSTALL_SCRIPTS };
