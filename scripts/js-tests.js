'use strict';
// The JavaScript test files below a directory, sorted: every *.test.js and
// *.test.mjs outside the fixtures and the C++, fuzzing and sanitizer trees.
const fs = require('node:fs');
const path = require('node:path');

const skipped = new Set(['fixtures', 'cpp', 'fuzz', 'sanitizers']);

function jsTests(dir) {
  return fs
    .readdirSync(dir, { withFileTypes: true })
    .flatMap((entry) => {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) return skipped.has(entry.name) ? [] : jsTests(full);
      return entry.name.endsWith('.test.js') || entry.name.endsWith('.test.mjs') ? [full] : [];
    })
    .sort();
}

module.exports = { jsTests };
