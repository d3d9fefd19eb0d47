'use strict';
// Eight runs at once from one process, over one tree and over eight trees:
// every Promise settles, once, with undefined, and every sibling is whole.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const {
  fixtures,
  text,
  noise,
  makeTree,
  removeTree,
  checkSiblings,
  runNode,
  reports,
  logLines,
  crashPattern,
} = require('./fixtures/helpers.js');
const { passSummaries } = require('../support/pass-summaries.js');

function treeFiles(seed) {
  const files = {};
  for (let i = 0; i < 60; i += 1) {
    files[`d${i % 4}/f${i}.${i % 2 ? 'js' : 'css'}`] =
      i % 6 === 0 ? noise(5_000, seed + i) : text(200 + i * 150, seed + i);
  }
  return files;
}

const settledAll = (count) => [...Array.from({ length: count }, (_, i) => `settled ${i} fulfilled undefined`), 'done'];

describe('eight runs at once', () => {
  const layouts = [
    ['over the same tree', (trees) => Array(8).fill(trees[0]), 1],
    ['over eight trees', (trees) => trees, 8],
  ];
  for (const [name, dirsOf, treeCount] of layouts) {
    it(name, async (t) => {
      const trees = Array.from({ length: treeCount }, (_, i) => makeTree(treeFiles(i * 100)));
      t.after(() => trees.forEach(removeTree));
      const runs = dirsOf(trees).map((dir) => ({ dir }));
      const child = await runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs })]);
      assert.doesNotMatch(child.stderr, crashPattern);
      assert.deepEqual(reports(child.stdout).sort(), settledAll(8).sort(), child.stderr);
      for (const dir of trees) assert.deepEqual(checkSiblings(dir), { br: 60, gz: 60, temporaries: [] });
      const summaries = passSummaries(child.stdout).filter((s) => s.files === 60);
      assert.equal(summaries.length, 16);
      assert.ok(!logLines(child.stdout).some((line) => line.startsWith('ERROR')), child.stdout);
    });
  }
});
