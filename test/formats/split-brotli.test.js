'use strict';
// splitBrotli: a file over 1 MiB gets one standard Brotli stream encoded in
// parts on several cores; every other file, and every other format, is
// encoded whole as before.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { makeTree, removeTree } = require('../boundary/fixtures/helpers.js');
const { runOnce } = require('./fixtures/formats.js');
const { largeScript, wholeBrotli } = require('../support/large-script.js');

const runScript = path.join(__dirname, 'fixtures', 'run.js');
const MiB = 1024 * 1024;
const options = { gzip: true, brotli: true, fileExtensions: ['.js'], batchSize: 4 };

// Debian's brotli command, an independent decoder.
function unbrotli(file) {
  const result = spawnSync('brotli', ['-d', '-c', file], { maxBuffer: 1 << 30 });
  assert.equal(result.status, 0, `brotli -d ${file}: ${result.stderr}`);
  return result.stdout;
}

describe('splitBrotli', () => {
  it('a file over 1 MiB gets a split stream that decodes, the same bytes on one CPU; the rest is encoded whole', async (t) => {
    const big = largeScript(1.2 * MiB);
    const dir = makeTree({ 'big.js': big, 'small.js': 'let small = 1;\n'.repeat(50) });
    t.after(() => removeTree(dir));
    const siblings = () =>
      Object.fromEntries(
        ['big.js.br', 'small.js.br', 'big.js.gz'].map((name) => [name, fs.readFileSync(path.join(dir, name))]),
      );

    const whole = await runOnce(options, dir);
    assert.deepEqual(whole.outcome, ['resolved undefined']);
    const before = siblings();
    assert.ok(before['big.js.br'].equals(wholeBrotli(big)), 'without the option the stream is the whole-file one');

    const split = await runOnce({ ...options, splitBrotli: true }, dir);
    assert.deepEqual(split.outcome, ['resolved undefined']);
    assert.deepEqual(
      split.lines.filter((line) => /ERROR|WARN/.test(line)),
      [],
    );
    const first = siblings();
    assert.ok(!first['big.js.br'].equals(before['big.js.br']), 'the large file is split');
    assert.ok(zlib.brotliDecompressSync(first['big.js.br']).equals(big), "Node's zlib decodes it");
    assert.ok(unbrotli(path.join(dir, 'big.js.br')).equals(big), "Debian's brotli decodes it");
    // A broken prefix would cost several percent.
    assert.ok(first['big.js.br'].length <= before['big.js.br'].length * 1.01, 'hardly larger');
    for (const name of ['small.js.br', 'big.js.gz']) {
      assert.ok(first[name].equals(before[name]), `${name} is the whole-file stream`);
    }

    // One CPU: the parts run one after another, into the same bytes.
    fs.rmSync(path.join(dir, 'big.js.br'));
    const oneCpu = spawnSync(
      'taskset',
      ['-c', '0', process.execPath, runScript, JSON.stringify({ ...options, splitBrotli: true }), dir],
      { encoding: 'utf8', env: { ...process.env, NO_COLOR: '1' } },
    );
    assert.equal(oneCpu.status, 0, oneCpu.stderr);
    assert.match(oneCpu.stdout, /@@ resolved undefined/);
    assert.ok(siblings()['big.js.br'].equals(first['big.js.br']), 'the same bytes on one CPU');
  });
});
