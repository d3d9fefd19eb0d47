'use strict';
// node verify-siblings.js DIR: every .br and .gz sibling under DIR decodes,
// with Node's own zlib, to the file it sits beside (a sibling that would be
// larger than its source is not written); prints how many files have
// siblings and fails when none do or one does not decode.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const decoders = { '.br': zlib.brotliDecompressSync, '.gz': zlib.gunzipSync };
let sources = 0;
let bad = 0;

function walk(dir) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      walk(full);
      continue;
    }
    const suffix = path.extname(entry.name);
    if (decoders[suffix]) continue;
    const siblings = Object.keys(decoders).filter((s) => fs.existsSync(full + s));
    if (siblings.length === 0) continue;
    sources += 1;
    const original = fs.readFileSync(full);
    for (const s of siblings) {
      if (!decoders[s](fs.readFileSync(full + s)).equals(original)) {
        bad += 1;
        console.error(`${full}${s} does not decode to its source`);
      }
    }
  }
}

walk(process.argv[2]);
console.log(`${sources} files with siblings that decode to their sources`);
if (sources === 0 || bad > 0) process.exit(1);
