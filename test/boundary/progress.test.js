'use strict';
// onProgress: what a run reports while it goes on and at the end of every
// pass, in order and before the Promise settles; the failed files by name
// with their error; a pass that finds nothing; a throwing onProgress; a
// worker that goes away with a run reporting.
const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const { indexPath, makeTree, removeTree, sampleText, runNode } = require('./fixtures/helpers.js');

const { runTambler } = require(indexPath);

// Runs with onProgress and notes, in order, each report and the settlement.
async function observed(options, dir) {
  const events = [];
  const promise = runTambler({ batchSize: 1, ...options, onProgress: (p) => events.push(p) }, dir);
  try {
    await promise;
    events.push('fulfilled');
  } catch (error) {
    events.push(`rejected ${error.code}`);
  }
  return events;
}

describe('onProgress', () => {
  it('reports every pass in order, its end last and before the Promise settles, with the failed files', async (t) => {
    const files = {};
    for (let i = 0; i < 40; i += 1) files[`d${i % 4}/f${i}.js`] = sampleText(30_000 + i * 100, i);
    files['blocked.css'] = 'b { color: red }\n'.repeat(50);
    const dir = makeTree(files);
    t.after(() => removeTree(dir));
    fs.mkdirSync(path.join(dir, 'blocked.css.gz')); // the gzip sibling cannot be written
    // A name that is not UTF-8: its string has U+FFFD, its bytes are exact.
    const latin1 = Buffer.concat([Buffer.from(`${dir}/caf`), Buffer.from([0xe9]), Buffer.from('.css')]);
    fs.writeFileSync(latin1, 'c { color: blue }\n'.repeat(50));
    fs.mkdirSync(Buffer.concat([latin1, Buffer.from('.gz')]));
    const sizes = Object.keys(files).map((rel) => fs.statSync(path.join(dir, rel)).size);
    sizes.push(fs.statSync(latin1).size);

    const events = await observed({ brotli: true, gzip: true, fileExtensions: ['.js', '.css'] }, dir);
    assert.equal(events.at(-1), 'fulfilled');
    const reports = events.slice(0, -1);
    const ends = reports.filter((r) => r.ended);
    assert.deepEqual(
      ends.map((r) => r.pass),
      ['brotli', 'gzip'],
    );
    assert.ok(reports.at(-1).ended, 'the last report ends the last pass');
    const total = Object.keys(files).length + 1;
    for (const pass of ['brotli', 'gzip']) {
      const mine = reports.filter((r) => r.pass === pass);
      assert.ok(mine.at(-1).ended && mine.filter((r) => r.ended).length === 1, `${pass}: one end, last`);
      for (let i = 1; i < mine.length; i += 1) assert.ok(mine[i].filesDone >= mine[i - 1].filesDone, 'never backwards');
      const end = mine.at(-1);
      assert.equal(end.filesTotal, total);
      assert.equal(end.filesDone, total);
      // Bytes listed and done: every file's size as the walk saw it, failed or not.
      const listed = sizes.reduce((sum, size) => sum + size, 0);
      assert.equal(end.bytesTotal, listed);
      assert.equal(end.bytesDone, listed);
      for (let i = 1; i < mine.length; i += 1) assert.ok(mine[i].bytesDone >= mine[i - 1].bytesDone, 'never backwards');
      // The failures of a pass, each in exactly one of its reports.
      const failed = mine.flatMap((r) => r.failed);
      const expectedFailed = pass === 'gzip' ? [path.join(dir, 'blocked.css'), latin1.toString()] : [];
      assert.deepEqual(failed.map((f) => f.path).sort(), expectedFailed.sort());
      if (pass === 'gzip') {
        const bytes = failed.map((f) => f.pathBytes);
        assert.ok(bytes.every(Buffer.isBuffer));
        assert.ok(
          bytes.some((b) => b.equals(latin1)),
          'the bytes of a name that is not UTF-8',
        );
      }
      for (const f of failed) assert.equal(f.error, 'Is a directory (os error 21)');
      // The bytes read and written are those of the files whose sibling was written.
      const written = Object.keys(files).filter((rel) => !(pass === 'gzip' && rel === 'blocked.css'));
      const suffix = pass === 'brotli' ? '.br' : '.gz';
      const extra = pass === 'brotli' ? [latin1] : [];
      assert.equal(
        end.bytesRead,
        [...written.map((rel) => path.join(dir, rel)), ...extra].reduce((sum, p) => sum + fs.statSync(p).size, 0),
      );
      assert.equal(
        end.bytesWritten,
        [
          ...written.map((rel) => path.join(dir, rel + suffix)),
          ...extra.map((p) => Buffer.concat([p, Buffer.from(suffix)])),
        ].reduce((sum, p) => sum + fs.statSync(p).size, 0),
      );
    }
    for (const r of reports) {
      // The estimate's two keys come together, once the pass has one.
      const estimated = 'msLeft' in r ? ['shareDone', 'msLeft'] : [];
      assert.deepEqual(Object.keys(r), [
        'pass',
        'ended',
        'filesDone',
        'filesTotal',
        'bytesRead',
        'bytesWritten',
        'failed',
        'failedDirectories',
        'filesUnchanged',
        'filesNotSmaller',
        'bytesTotal',
        'bytesDone',
        'bytesAdmitted',
        ...estimated,
        'skipped',
        'orphansRemoved',
        'orphansFailed',
      ]);
      assert.ok(r.bytesAdmitted >= r.bytesDone && r.bytesAdmitted <= r.bytesTotal, JSON.stringify(r));
      if (estimated.length > 0) assert.ok(r.shareDone >= 0 && r.shareDone <= 1 && r.msLeft >= 0, JSON.stringify(r));
      // A pass's end: every file begun and done, nothing left.
      if (r.ended) assert.deepEqual([r.bytesAdmitted, r.shareDone, r.msLeft], [r.bytesTotal, 1, 0]);
    }
  });

  it('a pass that finds no file ends with a report of none, then the run rejects', async (t) => {
    const dir = makeTree({ 'a.txt': 'nothing listed' });
    t.after(() => removeTree(dir));
    const events = await observed({ brotli: true, gzip: true, fileExtensions: ['.js'] }, dir);
    assert.deepEqual(events, [
      {
        pass: 'brotli',
        ended: true,
        filesDone: 0,
        filesTotal: 0,
        bytesRead: 0,
        bytesWritten: 0,
        failed: [],
        failedDirectories: [],
        filesUnchanged: 0,
        filesNotSmaller: 0,
        bytesTotal: 0,
        bytesDone: 0,
        bytesAdmitted: 0,
        skipped: [],
        orphansRemoved: [],
        orphansFailed: [],
      },
      'rejected GenericFailure',
    ]);
  });

  it('what onProgress throws is an uncaught exception, and the run goes on', async (t) => {
    const dir = makeTree({ 'a.js': sampleText(5_000, 1), 'b.js': sampleText(5_000, 2) });
    t.after(() => removeTree(dir));
    const script = `
      const thrown = [];
      process.on('uncaughtException', (error) => thrown.push(error.message));
      require(${JSON.stringify(indexPath)}).runTambler({ brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 1,
        onProgress(p) { if (p.ended) throw new Error('from ' + p.pass); } }, ${JSON.stringify(dir)})
        .then(() => console.log(thrown.join(' ') + ', fulfilled'));
    `;
    const child = await runNode(['-e', script], { env: { TAMBLE_LOG: 'off' } });
    assert.equal(child.stderr, '');
    assert.equal(child.stdout, 'from brotli from gzip, fulfilled\n');
  });

  it("workers terminated while their runs report: no crash, the main thread's runs report to the end", async (t) => {
    const dir = makeTree(Object.fromEntries(Array.from({ length: 30 }, (_, i) => [`f${i}.js`, sampleText(40_000, i)])));
    t.after(() => removeTree(dir));
    const script = `
      const { Worker } = require('node:worker_threads');
      const { runTambler } = require(${JSON.stringify(indexPath)});
      const options = { brotli: true, gzip: true, fileExtensions: ['.js'], batchSize: 1 };
      const code = 'require(' + JSON.stringify(${JSON.stringify(indexPath)}) + ').runTambler({ ...' + JSON.stringify(options) + ', onProgress() {} }, ' + JSON.stringify(${JSON.stringify(dir)}) + ')';
      (async () => {
        for (let i = 0; i < 12; i += 1) {
          const worker = new Worker(code, { eval: true });
          setTimeout(() => worker.terminate(), 20 + (i * 37) % 200);
        }
        let ends = 0;
        await runTambler({ ...options, onProgress: (p) => { if (p.ended) ends += 1; } }, ${JSON.stringify(dir)});
        console.log('ends', ends);
      })();
    `;
    const child = await runNode(['-e', script], { env: { TAMBLE_LOG: 'off' } });
    assert.equal(child.stderr, '');
    assert.equal(child.stdout, 'ends 2\n');
    assert.equal(child.status, 0);
  });
});
