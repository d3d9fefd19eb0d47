'use strict';
// Generated file contents for the tests, the same for a seed.
const { random } = require('./random.js');

// Text that compresses like source code, `size` bytes, the same for a seed.
function text(size, seed = 1) {
  const words = [
    'const',
    'function',
    'return',
    'value',
    'export',
    'import',
    '{',
    '}',
    '(',
    ')',
    ';',
    '\n',
    'tamble',
    'orvel',
    'await',
    'async',
    '=>',
    'if',
    'else',
    'for',
    'let',
    '0',
    '1',
    '42',
    'static',
  ];
  const next = random(seed);
  const parts = [];
  let length = 0;
  while (length < size) {
    const word = `${words[Math.floor(next() * words.length)]} `;
    parts.push(word);
    length += word.length;
  }
  return Buffer.from(parts.join('').slice(0, size));
}

// The same text as a string.
function sampleText(size, seed = 1) {
  return text(size, seed).toString('latin1');
}

// Incompressible bytes, the same for a seed.
function noise(size, seed = 1) {
  const out = Buffer.alloc(size);
  const next = random(seed);
  for (let i = 0; i < size; i += 1) out[i] = Math.floor(next() * 256);
  return out;
}

module.exports = { text, sampleText, noise };
