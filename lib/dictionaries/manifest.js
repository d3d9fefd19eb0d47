'use strict';
// The manifest a server reads to send dictionary deltas: for every file of a
// build, the headers of its responses, and for every delta written beside it,
// the dictionary's SHA-256 as browsers send it (base64) and the sibling that
// answers it.

const fs = require('node:fs');
const path = require('node:path');

const { FORMATS } = require('../formats.js');
const { hashPattern } = require('./names.js');

const MANIFEST_NAME = 'tamble-dictionaries.json';
const DELTA = /^(.*)\.([0-9a-f]{64})\.(dcb|dcz)$/;

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.htm': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.cjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.map': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.xml': 'application/xml',
  '.txt': 'text/plain; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ico': 'image/vnd.microsoft.icon',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
};

// The request destinations (Sec-Fetch-Dest) that fetch a file of this kind.
const DESTINATIONS = { '.js': 'script', '.mjs': 'script', '.cjs': 'script', '.css': 'style' };

// A path as a URL's path: each name percent-encoded where a URL needs it.
const urlPath = (base, relative) => base + relative.split('/').map(encodeURIComponent).join('/');

// URLPattern syntax has a meaning for these; the pattern means them literally.
const patternText = (text) => text.replace(/[:(){}?+\\]/g, '\\$&');
const sfString = (text) => `"${text.replace(/[\\"]/g, '\\$&')}"`;

// The Use-As-Dictionary value for a hashed file: its URL with the hash as
// "*" (match), and the destinations that fetch it (match-dest).
function useAsDictionary(base, pattern) {
  const [before, after] = pattern.split('*');
  const match = `${patternText(urlPath(base, before))}*${patternText(urlPath(base, after).slice(base.length))}`;
  const dest = DESTINATIONS[path.extname(pattern).toLowerCase()];
  return `match=${sfString(match)}${dest ? `, match-dest=(${sfString(dest)})` : ''}`;
}

// The manifest of `files` (paths below `dir` joined by "/"), served under
// `base` ("/" or "/app/"), with the deltas among `deltaFiles`, each file's
// hash pattern from `patternOf` (hashPattern by default).
function buildManifest(dir, files, { base = '/', deltaFiles = [], patternOf = hashPattern } = {}) {
  const assets = {};
  const byFile = new Map();
  for (const delta of deltaFiles) {
    const found = DELTA.exec(delta);
    if (!found) continue;
    const [, file, hex, encoding] = found;
    if (!byFile.has(file)) byFile.set(file, {});
    const key = Buffer.from(hex, 'hex').toString('base64');
    const deltas = byFile.get(file);
    deltas[key] = { ...deltas[key], [encoding]: { file: delta, size: fs.statSync(path.join(dir, delta)).size } };
  }
  for (const file of [...files].sort()) {
    const pattern = patternOf(file);
    const asset = {
      file,
      type: CONTENT_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      // A hashed name never changes its bytes; any other is asked again.
      cacheControl: pattern ? 'public, max-age=31536000, immutable' : 'no-cache',
    };
    if (pattern) asset.useAsDictionary = useAsDictionary(base, pattern);
    if (byFile.has(file)) asset.deltas = byFile.get(file);
    assets[urlPath(base, file)] = asset;
  }
  return { version: 1, assets };
}

// Writes the manifest to `to` (by default MANIFEST_NAME in `dir`) through a
// temporary file renamed over it: a server reading it sees the old or the
// new one whole. Returns its path.
function writeManifest(dir, files, options = {}) {
  const to = options.to ?? path.join(dir, MANIFEST_NAME);
  const manifest = buildManifest(dir, files, options);
  const temporary = `${to}.${process.pid}.tmp`;
  fs.writeFileSync(temporary, `${JSON.stringify(manifest, null, 2)}\n`);
  fs.renameSync(temporary, to);
  removeStaleSiblings(dir, to);
  return to;
}

// A manifest inside the tree was compressed by the run as it stood before
// this write: its siblings decode to the previous manifest, so none is kept.
function removeStaleSiblings(dir, to) {
  const relative = path.relative(dir, to);
  if (relative.startsWith('..') || path.isAbsolute(relative)) return;
  for (const { suffix } of FORMATS) {
    try {
      fs.unlinkSync(`${to}${suffix}`);
    } catch (error) {
      if (error.code !== 'ENOENT') throw error;
    }
  }
}

module.exports = { MANIFEST_NAME, CONTENT_TYPES, buildManifest, writeManifest, useAsDictionary };
