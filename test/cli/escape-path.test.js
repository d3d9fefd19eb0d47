'use strict';
// The one escaping of printed paths: what is written as \xNN, and that the
// text always gives the exact bytes back.

const test = require('node:test');
const assert = require('node:assert/strict');

const { escapePath, unescapePath, bytesBelow } = require('../../lib/escape-path.js');

const bytes = (...parts) => Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p) : Buffer.from(p))));

test('escapePath: controls, format characters and bytes that are not UTF-8 as \\xNN, a backslash doubled', () => {
  const cases = [
    [bytes('dist/app.js'), 'dist/app.js'],
    [bytes('plain é 日本 😀.js'), 'plain é 日本 😀.js'],
    [bytes('a\\b'), 'a\\\\b'],
    [bytes('\x1b[2J\x07\r\b\x7f'), '\\x1b[2J\\x07\\x0d\\x08\\x7f'],
    [bytes('\u009b'), '\\xc2\\x9b'], // C1 CSI
    [bytes('\u202e\u2066\u200b\ufeff\u00ad'), '\\xe2\\x80\\xae\\xe2\\x81\\xa6\\xe2\\x80\\x8b\\xef\\xbb\\xbf\\xc2\\xad'],
    [bytes('\u2028\u2029'), '\\xe2\\x80\\xa8\\xe2\\x80\\xa9'],
    [bytes('\u{e0041}'), '\\xf3\\xa0\\x81\\x81'], // a tag character
    [bytes('caf', [0xe9], '.js'), 'caf\\xe9.js'], // Latin-1
    [bytes([0xc0, 0xaf]), '\\xc0\\xaf'], // overlong '/'
    [bytes([0xed, 0xa0, 0x80]), '\\xed\\xa0\\x80'], // a surrogate
    [bytes([0xf4, 0x90, 0x80, 0x80]), '\\xf4\\x90\\x80\\x80'], // past U+10FFFF
    [bytes([0xe6, 0x97]), '\\xe6\\x97'], // cut short
    [bytes([0xe6, 0x97, 0xa5, 0x80]), '日\\x80'], // a stray continuation byte
    [bytes('\\x41'), '\\\\x41'], // text that looks like an escape stays text
  ];
  for (const [input, shown] of cases) {
    assert.equal(escapePath(input), shown, input.toString('hex'));
    assert.ok(unescapePath(shown).equals(input), `round trip of ${input.toString('hex')}`);
  }
  assert.equal(escapePath('\x1b'), '\\x1b', 'a string is taken as UTF-8');
  assert.throws(() => unescapePath('a\\b'), SyntaxError);
});

test('bytesBelow: the part below a root, or the whole path', () => {
  const cases = [
    ['dist/a/b.js', 'dist', 'a/b.js'],
    ['dist//a.js', 'dist/', 'a.js'],
    ['/a.js', '/', 'a.js'],
    ['distant/a.js', 'dist', 'distant/a.js'],
    ['dist', 'dist', 'dist'],
    ['/abs/a.js', '', '/abs/a.js'],
  ];
  for (const [path, root, below] of cases) {
    assert.equal(bytesBelow(Buffer.from(path), Buffer.from(root)).toString(), below, `${path} below ${root}`);
  }
});
