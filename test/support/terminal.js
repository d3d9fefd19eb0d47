'use strict';
// A command run on a terminal of tmux(1): its standard output and error are
// the pane, whose every byte (the progress line's redraws included) is
// kept, and the lines the progress line drew, with the clock each showed.
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const quote = (arg) => `'${String(arg).replace(/'/g, "'\\''")}'`;

/** Whether tmux(1) can be run here. */
function haveTmux() {
  return !spawnSync('tmux', ['-V']).error;
}

/**
 * Runs `command` (an argument list) in a detached tmux session of its own,
 * with `env` added, on a pane `columns` wide. Resolves to `{ status,
 * output }`: the exit status and everything written to the pane.
 */
async function runOnTerminal(command, { env = {}, columns = 160 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tamble-tmux-'));
  const socket = path.join(dir, 'socket');
  const output = path.join(dir, 'pane');
  const go = path.join(dir, 'go');
  const status = path.join(dir, 'status');
  const assignments = Object.entries(env).map(([k, v]) => `${k}=${quote(v)}`);
  // The command waits until the pane's output is piped, so that no byte is lost.
  const script = `while [ ! -e ${quote(go)} ]; do sleep 0.02; done; env ${assignments.join(' ')} ${command.map(quote).join(' ')}; echo $? > ${quote(status)}.new; mv ${quote(status)}.new ${quote(status)}; sleep 600`;
  const tmux = (...args) => {
    const result = spawnSync('tmux', ['-S', socket, '-f', '/dev/null', ...args], { encoding: 'utf8' });
    if (result.status !== 0) throw new Error(`tmux ${args[0]}: ${result.stderr}`);
  };
  try {
    tmux('new-session', '-d', '-x', String(columns), '-y', '20', `sh -c ${quote(script)}`);
    tmux('pipe-pane', '-o', `cat >> ${quote(output)}`);
    fs.writeFileSync(go, '');
    while (!fs.existsSync(status)) await new Promise((resolve) => setTimeout(resolve, 50));
    // What the pane still had in flight reaches the pipe before the session goes.
    await new Promise((resolve) => setTimeout(resolve, 200));
    return { status: Number(fs.readFileSync(status, 'utf8')), output: fs.readFileSync(output, 'latin1') };
  } finally {
    spawnSync('tmux', ['-S', socket, 'kill-server']);
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

/**
 * The progress lines drawn in `output`, in order: `{ text, pass, done,
 * total, clockMs, leftMs }` (`pass` null while the files are listed,
 * `leftMs` null without an estimate).
 */
function progressLines(output) {
  const lines = [];
  for (const piece of output.split('\r\x1b[K')) {
    const match =
      /^tamble: (?:listing files|(\w+) (\d+)\/(\d+) files \d+%), ([\d.]+) s(?:, about ([\d.]+) s left)?/.exec(piece);
    if (!match) continue;
    lines.push({
      text: match[0],
      pass: match[1] ?? null,
      done: match[2] === undefined ? null : Number(match[2]),
      total: match[3] === undefined ? null : Number(match[3]),
      clockMs: Number(match[4]) * 1000,
      leftMs: match[5] === undefined ? null : Number(match[5]) * 1000,
    });
  }
  return lines;
}

module.exports = { haveTmux, runOnTerminal, progressLines };
