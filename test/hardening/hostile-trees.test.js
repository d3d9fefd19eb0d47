'use strict';
// Trees whose shape or names are hostile: names with newlines, blanks,
// backslashes, quotes and bytes that are not UTF-8, empty files, and a tree
// so deep that its lower part lies beyond PATH_MAX.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const {
  fixtures,
  text,
  tempDir,
  removeTree,
  walk,
  checkSiblings,
  runNode,
  reports,
  fileErrors,
  crashPattern,
} = require('./fixtures/helpers.js');
const { filesCompressed } = require('../support/pass-summaries.js');

const run = (dir, options) => runNode([path.join(fixtures, 'run.js'), JSON.stringify({ runs: [{ dir, options }] })]);

const b = (...parts) => Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p) : Buffer.from(p))));

// The selection rule, written independently of the addon: the last dot
// after the first character starts the extension, which must be UTF-8 and
// listed with its dot.
function selected(name, extensions) {
  const dot = name.lastIndexOf(0x2e);
  if (dot <= 0) return false;
  const ext = name.subarray(dot);
  const decoded = new TextDecoder('utf-8', { fatal: false }).decode(ext);
  if (!Buffer.from(decoded).equals(ext)) return false;
  return extensions.includes(decoded);
}

describe('hostile trees', () => {
  it('names with newlines, blanks, backslashes, quotes and bytes that are not UTF-8; empty files; long names', async (t) => {
    const dir = tempDir();
    t.after(() => removeTree(dir));
    const names = [
      b('line\nbreak.js'),
      b('\n.js'),
      b('with space.js'),
      b(' leading and trailing .js'),
      b('back\\slash\\.js'),
      b('"quoted" \'and\' `ticked`.css'),
      b('-rf.js'),
      b('*?[glob].js'),
      b('tab\there.js'),
      b('caf\u00e9 \u{1F600}.js'),
      b('a.b.c.js'),
      b('not', [0xff, 0xfe], 'utf8.js'),
      b([0xc3, 0x28], '.css'),
      b('empty.js'),
      b('empty.css'),
      // 252 bytes: the sibling's name is 255, the longest there can be; at
      // 253 the sibling cannot be named, and that file fails.
      b('y'.repeat(249), '.js'),
      b('x'.repeat(250), '.js'),
      // Never selected: an extension that is not UTF-8, a dot only at the
      // front, no extension, an empty extension, another case.
      b('bad.', [0xff]),
      b('.js'),
      b('README'),
      b('trailing.'),
      b('UPPER.JS'),
    ];
    const dirs = [b('sub dir'), b('new\nline'), b('bytes', [0x80, 0x81]), b('back\\slash')];
    const extensions = ['.js', '.css'];
    const root = Buffer.from(dir);
    let seed = 1;
    for (const sub of [Buffer.alloc(0), ...dirs]) {
      const parent = sub.length ? b(root, '/', sub) : root;
      if (sub.length) fs.mkdirSync(parent);
      for (const name of names) {
        const content = name.toString('latin1').startsWith('empty') ? Buffer.alloc(0) : text(500 + seed * 37, seed);
        fs.writeFileSync(b(parent, '/', name), content);
        seed += 1;
      }
    }

    const child = await run(dir, { fileExtensions: extensions });
    assert.doesNotMatch(child.stderr, crashPattern);
    assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
    // The one failure per directory and pass: the name too long for a sibling.
    for (const type of ['Brotli', 'Gzip']) {
      const errors = fileErrors(child.stdout, type);
      assert.equal(errors.length, 5, errors.join('\n'));
      for (const error of errors) assert.match(error, /^Io\(Os \{ code: 36, /); // ENAMETOOLONG
    }

    // Each selected file has both siblings, under its own bytes plus the
    // suffix, and each decodes to it; nothing else got a sibling.
    const entries = walk(dir);
    const sources = entries.filter((e) => e.type === 'file' && !/\.(br|gz)$/.test(e.name.toString('latin1')));
    assert.equal(sources.filter((e) => selected(e.name, extensions)).length, 17 * 5);
    for (const source of sources) {
      const has = ['.br', '.gz'].map((ext) => fs.existsSync(b(source.path, ext)));
      const expected = selected(source.name, extensions) && source.name.length + 3 <= 255;
      assert.deepEqual(has, [expected, expected], JSON.stringify(source.path.toString('latin1')));
    }
    assert.deepEqual(checkSiblings(dir), { br: 80, gz: 80, temporaries: [] });
  });

  it('a tree 300 directories deep: the part beyond PATH_MAX is skipped, the rest compressed', async (t) => {
    const dir = tempDir();
    t.after(() => removeTree(dir));
    // 20-byte names: depth 150 is about 3,150 bytes from the root, depth
    // 200 already past 4,096. The shell creates it with relative paths.
    const depths = [1, 50, 150, 200, 250, 300];
    const script = `
      cd "$1" || exit 1
      for i in $(seq 1 300); do
        mkdir dddddddddddddddddddd && cd dddddddddddddddddddd || exit 1
        case " ${depths.join(' ')} " in *" $i "*) printf 'export const depth = %s;\\n' "$i" > "f$i.js" ;; esac
      done`;
    const made = spawnSync('bash', ['-c', script, 'bash', dir], { encoding: 'utf8' });
    assert.equal(made.status, 0, made.stderr);

    const child = await run(dir, { fileExtensions: ['.js'] });
    assert.doesNotMatch(child.stderr, crashPattern);
    assert.deepEqual(reports(child.stdout), ['settled 0 fulfilled undefined', 'done'], child.stderr);
    // find walks with chdir, so it sees every depth.
    const found = spawnSync('find', [dir, '-name', '*.br', '-o', '-name', '*.gz'], { encoding: 'utf8' });
    assert.equal(found.status, 0, found.stderr);
    const written = found.stdout
      .trim()
      .split('\n')
      .map((p) => path.basename(p))
      .sort();
    assert.deepEqual(written, ['f1.js.br', 'f1.js.gz', 'f150.js.br', 'f150.js.gz', 'f50.js.br', 'f50.js.gz']);
    assert.equal(filesCompressed(child.stdout, 'brotli'), 3);
  });
});
