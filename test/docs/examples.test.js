'use strict';
// The examples of README.md and docs/*.md are what the program prints: each
// `console` block is run, command by command, in a project of its own that
// depends on this package and has the sample site as dist/, and what each
// command prints is compared with the lines below it, times, durations,
// temporary paths and source lines masked (CONTRIBUTING.md says how a block
// is written). The README's benchmark table is the one the published
// results give.

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const { makeTree, removeTree } = require('../support/tree.js');
const { packageRoot } = require('../support/child.js');

const pages = [
  'README.md',
  ...fs
    .readdirSync(path.join(packageRoot, 'docs'))
    .filter((name) => name.endsWith('.md'))
    .sort()
    .map((name) => path.join('docs', name)),
];

// Every ```console block of a page: its first line's number and its
// commands, each with the output shown under it. A command is a line that
// starts with "$ "; one that ends in a backslash goes on in the next line.
function consoleBlocks(text) {
  const blocks = [];
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i += 1) {
    if (lines[i].trim() !== '```console') continue;
    const block = { line: i + 1, commands: [] };
    for (i += 1; i < lines.length && lines[i].trim() !== '```'; i += 1) {
      if (lines[i].startsWith('$ ')) {
        let command = lines[i].slice(2);
        while (command.endsWith('\\') && i + 1 < lines.length) command = `${command.slice(0, -1)}\n${lines[++i]}`;
        block.commands.push({ command, output: [] });
      } else if (block.commands.length > 0) {
        block.commands[block.commands.length - 1].output.push(lines[i]);
      }
    }
    blocks.push(block);
  }
  return blocks;
}

// What differs from one run to the next, the same in the page and in the
// program's output.
function masked(text, project) {
  return text
    .split(project)
    .join('<project>')
    .replace(/\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z/g, '<time>')
    .replace(/\b\d+(\.\d+)? ?(ms|s)\b/g, '<duration>')
    .replace(/"elapsedMs":\d+/g, '"elapsedMs":<n>')
    .replace(/\/tmp\/[^\s/"')]+/g, '<tmp>')
    .replace(/\.(cc|h):\d+/g, '.$1:<line>')
    .split('\n')
    .map((line) => line.trimEnd())
    .join('\n')
    .replace(/\n+$/, '');
}

// A project that depends on this package, as `npm install orvel-tamble`
// leaves it, with the sample site as its build output.
function makeProject() {
  const dir = makeTree({}, 'tamble-docs-');
  fs.mkdirSync(path.join(dir, 'node_modules', '.bin'), { recursive: true });
  fs.symlinkSync(packageRoot, path.join(dir, 'node_modules', 'orvel-tamble'));
  fs.symlinkSync(path.join('..', 'orvel-tamble', 'bin', 'tamble.js'), path.join(dir, 'node_modules', '.bin', 'tamble'));
  fs.writeFileSync(path.join(dir, 'package.json'), '{ "name": "site", "private": true }\n');
  fs.cpSync(path.join(packageRoot, 'examples', 'site'), path.join(dir, 'dist'), { recursive: true });
  return dir;
}

// Runs one command with bash in `cwd`; resolves with what it printed,
// standard output and standard error in the order they were written.
function run(command, cwd) {
  const env = { ...process.env, PATH: `${path.join(cwd, 'node_modules', '.bin')}:${process.env.PATH}` };
  for (const name of ['TAMBLE_LOG', 'NO_COLOR', 'TAMBLE_WORKER_THREADS']) delete env[name];
  return new Promise((resolve, reject) => {
    // `npx <bin>` runs the project's own bin, as npx does, with the node
    // that runs the tests (the npm beside it may not support that node).
    const script = `exec 2>&1\nnpx() { command "$@"; }\n${command}`;
    const child = spawn('bash', ['-c', script], { cwd, env, stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    child.stdout.setEncoding('utf8').on('data', (chunk) => {
      output += chunk;
    });
    child.on('error', reject);
    child.on('close', () => resolve(output));
  });
}

for (const page of pages) {
  const blocks = consoleBlocks(fs.readFileSync(path.join(packageRoot, page), 'utf8'));
  if (blocks.length === 0) continue;
  test(`${page}: every console block prints what it shows`, async (t) => {
    for (const block of blocks) {
      await t.test(`the block at line ${block.line}`, async () => {
        const project = makeProject();
        try {
          for (const { command, output } of block.commands) {
            const printed = await run(command, project);
            assert.equal(masked(printed, project), masked(output.join('\n'), project), `$ ${command}`);
          }
        } finally {
          removeTree(project);
        }
      });
    }
  });
}

test("the README's benchmark table is the one bench/results gives", () => {
  const check = spawnSync(process.execPath, [path.join(packageRoot, 'bench', 'readme-table.js'), '--check'], {
    encoding: 'utf8',
  });
  assert.equal(check.status, 0, check.stderr);
});
