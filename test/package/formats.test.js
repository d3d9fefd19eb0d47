'use strict';
// The formats' facts of the JavaScript side (lib/formats.js: the command,
// the plugins and the portable engine) against the native engine's table
// (src/engine/base/format_table.h): the same formats in the same order, with
// the same names, suffixes, settings texts and cache rules, so that both
// engines name, key and order their siblings alike.

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { FORMATS, SMALL_UNCACHED_SIZE } = require('../../lib/formats.js');

const header = fs.readFileSync(path.join(__dirname, '..', '..', 'src', 'engine', 'base', 'format_table.h'), 'utf8');

test("lib/formats.js holds the rows of the native engine's format table, in its order", () => {
  const rows = [
    ...header.matchAll(
      /\{CompressionType::\w+,\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)",\s*"([^"]*)",\s*(\d+),\s*(\d+),\s*\d+,\s*(true|false),\s*(true|false),/g,
    ),
  ].map((m) => ({
    name: m[1],
    debugName: m[2],
    suffix: `.${m[3]}`,
    settings: m[4],
    level: Number(m[5]),
    windowLog: Number(m[6]),
    cacheKeepsSmall: m[7] === 'true',
    keyNamesArchitecture: m[8] === 'true',
  }));
  assert.ok(rows.length >= 3, 'the rows of kFormats are read');
  assert.deepEqual(
    FORMATS.map((f) => ({ ...f })),
    rows,
  );
  const small = /kSmallUncachedSize = ([\d *]+);/.exec(header)[1];
  assert.equal(
    SMALL_UNCACHED_SIZE,
    small.split('*').reduce((product, n) => product * Number(n), 1),
  );
});

test("index.d.ts: a progress report's pass is one of the formats", () => {
  const text = fs.readFileSync(path.join(__dirname, '..', '..', 'index.d.ts'), 'utf8');
  const union = /^ {2}pass: (.+);$/m.exec(text)[1];
  assert.deepEqual(
    union.split(' | '),
    FORMATS.map((f) => `'${f.name}'`),
  );
});

test('the types and docs/api.md name each format with the level and window of its row', () => {
  const root = path.join(__dirname, '..', '..');
  for (const file of ['index.d.ts', 'plugin-options.d.ts', 'docs/api.md']) {
    const text = fs.readFileSync(path.join(root, file), 'utf8');
    for (const f of FORMATS) {
      // The sentence that names the sibling, and the lines it runs on to.
      const lines = text.split('\n');
      const at = lines.findIndex((l) => l.includes(`\`<file>${f.suffix}\``));
      assert.ok(at >= 0, `${file}: a line of <file>${f.suffix}`);
      const line = lines.slice(at, at + 3).join(' ');
      assert.match(line, new RegExp(`(quality|level) ${f.level}\\b`), `${file}: ${f.name}'s level`);
      if (f.windowLog !== 0) {
        assert.match(line, new RegExp(`window (${f.windowLog}\\b|(is )?at most ${2 ** (f.windowLog - 20)} MiB)`), file);
      }
    }
  }
});
