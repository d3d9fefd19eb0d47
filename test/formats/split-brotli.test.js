'use strict';
// splitBrotli: a file whose whole stream would end the pass late gets one
// standard Brotli stream encoded in parts on several cores; every other
// file, and every other format, is encoded whole as before.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const { makeTree, removeTree } = require('../boundary/fixtures/helpers.js');
const { runOnce } = require('./fixtures/formats.js');
const { largeScript, wholeBrotli, SPLIT_SIZE, TWO_CPUS, ONE_CPU } = require('../support/large-script.js');
const options = { gzip: true, brotli: true, fileExtensions: ['.js'], batchSize: 4 };

// Debian's brotli command, an independent decoder.
function unbrotli(file) {
  const result = spawnSync('brotli', ['-d', '-c', file], { maxBuffer: 1 << 30 });
  assert.equal(result.status, 0, `brotli -d ${file}: ${result.stderr}`);
  return result.stdout;
}

describe('splitBrotli', () => {
  it('a file that would end the pass gets a split stream that decodes, on one CPU the whole one; the rest is encoded whole', async (t) => {
    const big = largeScript(SPLIT_SIZE);
    const dir = makeTree({ 'big.js': big, 'small.js': 'let small = 1;\n'.repeat(50) });
    t.after(() => removeTree(dir));
    const siblings = () =>
      Object.fromEntries(
        ['big.js.br', 'small.js.br', 'big.js.gz'].map((name) => [name, fs.readFileSync(path.join(dir, name))]),
      );

    const whole = await runOnce(options, dir, TWO_CPUS);
    assert.deepEqual(whole.outcome, ['resolved undefined']);
    const before = siblings();
    assert.ok(before['big.js.br'].equals(wholeBrotli(big)), 'without the option the stream is the whole-file one');

    const split = await runOnce({ ...options, splitBrotli: true }, dir, TWO_CPUS);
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
    assert.ok(first['big.js.br'].length <= before['big.js.br'].length * 1.005, 'hardly larger');
    for (const name of ['small.js.br', 'big.js.gz']) {
      assert.ok(first[name].equals(before[name]), `${name} is the whole-file stream`);
    }

    // The same tree on the same CPUs: the same bytes.
    fs.rmSync(path.join(dir, 'big.js.br'));
    await runOnce({ ...options, splitBrotli: true }, dir, TWO_CPUS);
    assert.ok(siblings()['big.js.br'].equals(first['big.js.br']), 'the same bytes again');

    // One CPU: a cut would end the pass no sooner, so the file is whole.
    fs.rmSync(path.join(dir, 'big.js.br'));
    const oneCpu = await runOnce({ ...options, splitBrotli: true }, dir, ONE_CPU);
    assert.deepEqual(oneCpu.outcome, ['resolved undefined']);
    assert.ok(siblings()['big.js.br'].equals(before['big.js.br']), 'whole on one CPU');
  });
});
