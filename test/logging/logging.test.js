'use strict';
// The environment side of logging, each case in a child process of its
// own: TAMBLE_LOG and NO_COLOR are read once per process, and the console
// lines go to the child's standard output.
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { makeTree } = require('../support/tree.js');

const childScript = path.join(__dirname, 'fixtures', 'run-child.js');
const ESC = '\x1b';
const TIMESTAMP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z$/;

// The child's environment: ours without the two variables, plus `env`
// (a value of undefined leaves the variable unset).
function childEnv(env) {
  const result = { ...process.env };
  delete result.TAMBLE_LOG;
  delete result.NO_COLOR;
  for (const [name, value] of Object.entries(env)) if (value !== undefined) result[name] = value;
  return result;
}

// Runs the child script; resolves with its output and how its runs settled.
// `shellPrefix` runs it from bash after that text, for environment values
// that Node.js cannot pass (bytes that are not UTF-8) or redirections.
function runChild(spec, { env = {}, stdout = 'pipe', shellPrefix, beforeGo } = {}) {
  return new Promise((resolve, reject) => {
    const json = JSON.stringify(spec);
    const child = shellPrefix
      ? spawn('bash', ['-c', `${shellPrefix} exec "$0" "$1" "$2"`, process.execPath, childScript, json], {
          env: childEnv(env),
          stdio: ['pipe', stdout, 'pipe', 'pipe'],
        })
      : spawn(process.execPath, [childScript, json], { env: childEnv(env), stdio: ['pipe', stdout, 'pipe', 'pipe'] });
    const out = [];
    const err = [];
    const report = [];
    if (child.stdout) child.stdout.on('data', (chunk) => out.push(chunk));
    child.stderr.on('data', (chunk) => err.push(chunk));
    child.stdio[3].on('data', (chunk) => report.push(chunk));
    child.on('error', reject);
    child.on('close', (status, signal) => {
      const text = Buffer.concat(report).toString();
      resolve({
        status,
        signal,
        stdout: Buffer.concat(out).toString('latin1'),
        stderr: Buffer.concat(err).toString('latin1'),
        settled: text ? JSON.parse(text) : null,
      });
    });
    if (beforeGo) beforeGo(child);
    if (spec.waitForGo) child.stdin.write('go\n');
    else child.stdin.end();
  });
}

// Standard output as lines without their timestamps; each timestamp checked.
function lines(stdout) {
  assert.ok(stdout === '' || stdout.endsWith('\n'), `output ends mid-line: ${JSON.stringify(stdout)}`);
  return stdout
    .split('\n')
    .slice(0, -1)
    .map((line) => {
      const plain = line.startsWith(`${ESC}[2m`) ? line.slice(4) : line;
      const stamp = plain.slice(0, 27);
      assert.match(stamp, TIMESTAMP, `no timestamp in ${JSON.stringify(line)}`);
      return plain
        .slice(27)
        .replace(/^\x1b\[0m/, '')
        .slice(1);
    });
}

const RECORD_BROTLI = ' INFO orvel_tamble: starting brotli compression';
const RECORD_GZIP = ' INFO orvel_tamble: starting gzip compression';
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// The span context of a pass of this type; none without a type.
const context = (type) => (type ? escape(`compress{compression_type=${type}}: `) : '');
const fileError = (type) =>
  new RegExp(`^ERROR ${context(type)}orvel_tamble::compressor: Error compressing file: Io\\(.*\\)$`);
const summary = (type, files) =>
  new RegExp(
    `^ INFO ${context(type)}orvel_tamble::compressor: ` +
      `${type === 'Brotli' ? 'brotli  ' : 'gzip    '} compressed ${files} files in \\d+ms$`,
  );

// Matches each line against a string (equal) or a RegExp.
function assertLines(actual, expected) {
  assert.equal(actual.length, expected.length, `lines:\n${actual.join('\n')}`);
  expected.forEach((want, i) => {
    if (want instanceof RegExp) assert.match(actual[i], want);
    else assert.equal(actual[i], want);
  });
}

describe('TAMBLE_LOG', () => {
  let tree; // one good file and one whose siblings cannot be written
  let empty;
  before(() => {
    tree = makeTree({ 'good.js': 'const good = 1;\n'.repeat(50), 'bad.js': 'x', 'bad.js.br': null, 'bad.js.gz': null });
    empty = makeTree({});
  });
  after(() => {
    fs.rmSync(tree, { recursive: true, force: true });
    fs.rmSync(empty, { recursive: true, force: true });
  });

  const everything = () => [
    RECORD_BROTLI,
    fileError('Brotli'),
    summary('Brotli', 2),
    RECORD_GZIP,
    fileError('Gzip'),
    summary('Gzip', 2),
  ];
  // Without INFO for the pass the span does not exist: no context.
  const errorsOnly = () => [fileError(null), fileError(null)];

  const cases = [
    ['unset: INFO and above of every target', undefined, everything],
    ['empty: only ERROR', '', errorsOnly],
    ['"info,": the empty piece replaces info, so only ERROR', 'info,', errorsOnly],
    ['"warn,info": the later directive replaces, so INFO and above', 'warn,info', everything],
    ['"INFO" means info', 'INFO', everything],
    ['"3" means info', '3', everything],
    ['"+3" means info', '+3', everything],
    ['a bare target enables its targets at every level', 'orvel', everything],
    ['a bare target enables nothing else', 'other', () => []],
    [
      '"orvel_tamble::compressor=error": the pass errors only, without span context',
      'orvel_tamble::compressor=error',
      errorsOnly,
    ],
    ['"off": nothing', 'off', () => []],
    ['"orvel_tamble=off": nothing', 'orvel_tamble=off', () => []],
  ];
  for (const [name, value, expected] of cases) {
    it(name, async () => {
      const child = await runChild({ waves: [[tree]] }, { env: { TAMBLE_LOG: value, NO_COLOR: '1' } });
      assert.equal(child.stderr, '');
      assert.deepEqual(child.settled, [['fulfilled']]);
      assertLines(lines(child.stdout), expected());
    });
  }

  it('"orvel_tamble::compressor=error": a failed pass shows no span and no run record', async () => {
    const child = await runChild(
      { waves: [[empty]] },
      { env: { TAMBLE_LOG: 'orvel_tamble::compressor=error', NO_COLOR: '1' } },
    );
    assert.deepEqual(child.settled, [['rejected: GenericFailure']]);
    assertLines(lines(child.stdout), ['ERROR orvel_tamble::compressor: error=No files found to compress']);
  });

  it('an unparsable value: one diagnostic, then silence for every run of the process', async () => {
    const child = await runChild({ waves: [[tree, tree], [tree]] }, { env: { TAMBLE_LOG: 'a=b=c' } });
    assert.equal(
      child.stderr,
      'Ignoring `TAMBLE_LOG="a=b=c"`: invalid filter directive: too many \'=\' in filter directive, expected 0 or 1\n',
    );
    assert.equal(child.stdout, '');
    assert.deepEqual(child.settled, [['fulfilled', 'fulfilled'], ['fulfilled']]);
  });

  it('a level error names the value in its debug form', async () => {
    const child = await runChild({ waves: [[tree]] }, { env: { TAMBLE_LOG: 'x="6"' } });
    assert.equal(
      child.stderr,
      'Ignoring `TAMBLE_LOG="x=\\"6\\""`: error parsing level filter: expected one of "off", "error", "warn", ' +
        '"info", "debug", "trace", or a number 0-5\n',
    );
    assert.equal(child.stdout, '');
  });

  it('a value that is not UTF-8: one diagnostic, then the default filter', async () => {
    const child = await runChild({ waves: [[tree], [tree]] }, { shellPrefix: "TAMBLE_LOG=$'orvel\\xff' NO_COLOR=1" });
    assert.equal(child.stderr, 'Ignoring `TAMBLE_LOG`: environment variable was not valid unicode: "orvel\\xFF"\n');
    assertLines(lines(child.stdout), [...everything(), ...everything()]);
  });
});

// Read when the module loads, which starts the runtime; its diagnostic has
// TAMBLE_LOG's form. Blanks around the number count alike on either side.
describe('TAMBLE_WORKER_THREADS', () => {
  let tree;
  before(() => {
    tree = makeTree({ 'a.js': 'const a = 1;\n' });
  });
  after(() => fs.rmSync(tree, { recursive: true, force: true }));

  const cases = [
    [' 4', ''],
    ['4 ', ''],
    ['4 4', 'Ignoring `TAMBLE_WORKER_THREADS="4 4"`: expected a whole number from 1 to 1024\n'],
    ['0', 'Ignoring `TAMBLE_WORKER_THREADS="0"`: expected a whole number from 1 to 1024\n'],
  ];
  for (const [value, diagnostics] of cases) {
    it(`${JSON.stringify(value)}: ${diagnostics ? 'one diagnostic' : 'taken'}, and the runs go on`, async () => {
      const child = await runChild(
        { waves: [[tree], [tree]] },
        { env: { TAMBLE_WORKER_THREADS: value, NO_COLOR: '1' } },
      );
      assert.equal(child.stderr, diagnostics);
      assert.deepEqual(child.settled, [['fulfilled'], ['fulfilled']]);
    });
  }
});

describe('NO_COLOR', () => {
  let tree;
  before(() => {
    tree = makeTree({ 'a.js': 'const a = 1;\n' });
  });
  after(() => fs.rmSync(tree, { recursive: true, force: true }));

  // Every coloured line starts with the dim timestamp and holds its level colour.
  function assertColoured(stdout) {
    const all = stdout.split('\n').slice(0, -1);
    assert.equal(all.length, 4);
    for (const line of all) {
      assert.ok(line.startsWith(`${ESC}[2m`), JSON.stringify(line));
      assert.ok(line.includes(`${ESC}[32m INFO${ESC}[0m `), JSON.stringify(line));
    }
    assert.ok(all[0].endsWith(`${ESC}[2morvel_tamble${ESC}[0m${ESC}[2m:${ESC}[0m starting brotli compression`));
    assert.ok(
      all[1].includes(
        `${ESC}[1mcompress${ESC}[0m${ESC}[1m{${ESC}[0m${ESC}[3mcompression_type${ESC}[0m${ESC}[2m=${ESC}[0mBrotli` +
          `${ESC}[1m}${ESC}[0m${ESC}[2m:${ESC}[0m ${ESC}[2morvel_tamble::compressor${ESC}[0m${ESC}[2m:${ESC}[0m brotli   `,
      ),
    );
  }

  for (const [name, value] of [
    ['unset: colours', undefined],
    ['empty: colours', ''],
  ]) {
    it(name, async () => {
      const child = await runChild({ waves: [[tree]] }, { env: { NO_COLOR: value } });
      assert.equal(child.stderr, '');
      assertColoured(child.stdout);
    });
  }

  it('"1": no escape byte at all', async () => {
    const child = await runChild({ waves: [[tree]] }, { env: { NO_COLOR: '1' } });
    assert.ok(!child.stdout.includes(ESC));
    assertLines(lines(child.stdout), [RECORD_BROTLI, summary('Brotli', 1), RECORD_GZIP, summary('Gzip', 1)]);
  });

  it('not UTF-8: colours stay on', async () => {
    const child = await runChild({ waves: [[tree]] }, { shellPrefix: "NO_COLOR=$'\\xff'" });
    assert.equal(child.stderr, '');
    assertColoured(child.stdout);
  });

  it('standard output redirected to a file keeps the colours', async () => {
    const file = path.join(tree, 'out.log');
    const fd = fs.openSync(file, 'w');
    try {
      const child = await runChild({ waves: [[tree]] }, { stdout: fd });
      assert.deepEqual(child.settled, [['fulfilled']]);
    } finally {
      fs.closeSync(fd);
    }
    assertColoured(fs.readFileSync(file, 'latin1'));
  });
});

describe('standard output', () => {
  let tree;
  before(() => {
    tree = makeTree({ 'a.js': 'const a = 1;\n' });
  });
  after(() => fs.rmSync(tree, { recursive: true, force: true }));

  it('a pipe whose reader has gone: one diagnostic per line, and the run completes', async () => {
    const child = await runChild(
      { waves: [[tree]], waitForGo: true },
      {
        env: { NO_COLOR: '1' },
        beforeGo: (c) => c.stdout.destroy(),
      },
    );
    const diagnostic =
      '[tamble-log] Unable to write an event to the Writer for this Subscriber! Error: ' +
      'Broken pipe (os error 32)\n\n';
    assert.equal(child.stderr, diagnostic.repeat(4));
    assert.deepEqual(child.settled, [['fulfilled']]);
    assert.equal(child.status, 0);
    assert.ok(fs.existsSync(path.join(tree, 'a.js.gz')));
  });

  it('two concurrent runs write whole lines that never interleave', async () => {
    const files = {};
    // Every file fails, so each pass writes many lines close together.
    for (let i = 0; i < 150; i += 1) {
      files[`f${i}.js`] = 'x';
      files[`f${i}.js.br`] = null;
      files[`f${i}.js.gz`] = null;
    }
    const first = makeTree(files);
    const second = makeTree(files);
    try {
      const child = await runChild({ waves: [[first, second]] }, { env: { NO_COLOR: '1' } });
      assert.deepEqual(child.settled, [['fulfilled', 'fulfilled']]);
      const all = lines(child.stdout);
      const count = (pattern) => all.filter((line) => pattern.test(line)).length;
      assert.equal(count(/^ INFO orvel_tamble: starting (brotli|gzip) compression$/), 4);
      assert.equal(count(fileError('Brotli')), 300);
      assert.equal(count(fileError('Gzip')), 300);
      assert.equal(count(summary('Brotli', 150)), 2);
      assert.equal(count(summary('Gzip', 150)), 2);
      assert.equal(all.length, 608);
    } finally {
      fs.rmSync(first, { recursive: true, force: true });
      fs.rmSync(second, { recursive: true, force: true });
    }
  });
});
