'use strict';
// Which files of two builds are versions of one another: bundlers put a
// content hash in a file's name (assets/index-B3x9kQab.js), and the previous
// version of a file is the one whose name differs only in that hash.
//
// The rule: a file's hash is the last part of its name before the
// extension, after a "-" or a ".", of 8 to 64 characters from [A-Za-z0-9_-]
// with at least one digit or capital letter (so that words such as
// "carousel" are not taken for one). Vite writes "[name]-[hash]" with 8
// such characters; webpack's "[contenthash]" is 20 hexadecimal digits.

const { walkFiles } = require('../select-paths.js');

const HASHED = /^(.*[-.])([A-Za-z0-9_-]{8,64})(\.[A-Za-z0-9]+)$/;

// The name with its hash replaced by "*" ("assets/index-*.js"), or null for
// a name without one. `relative` uses "/" between names.
function hashPattern(relative) {
  const slash = relative.lastIndexOf('/');
  const dir = relative.slice(0, slash + 1);
  const found = HASHED.exec(relative.slice(slash + 1));
  if (!found || !/[0-9A-Z]/.test(found[2])) return null;
  return `${dir}${found[1]}*${found[3]}`;
}

// Every file of `dir`, as paths below it joined by "/", that `keep`
// accepts; links, what is not a file and names that are not UTF-8 are left
// out (select-paths' walk, which the command's globs use too).
function listFiles(dir, keep = () => true) {
  return walkFiles(dir).filter(keep).sort();
}

// Pairs each file of `current` (paths below its root) with every file of
// `previous` (paths below another root) whose name has the same hash
// pattern and another hash: [{ file, previous }]. `patternOf` gives a
// name's pattern (by default the rule above; a bundler may know better).
function pairByName(current, previous, patternOf = hashPattern) {
  const byPattern = new Map();
  for (const name of previous) {
    const pattern = patternOf(name);
    if (pattern === null) continue;
    if (!byPattern.has(pattern)) byPattern.set(pattern, []);
    byPattern.get(pattern).push(name);
  }
  const pairs = [];
  for (const file of current) {
    const pattern = patternOf(file);
    for (const old of (pattern !== null && byPattern.get(pattern)) || []) {
      if (old !== file) pairs.push({ file, previous: old });
    }
  }
  return pairs;
}

module.exports = { hashPattern, listFiles, pairByName };
