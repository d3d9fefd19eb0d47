'use strict';
// Child processes that serve (a server, a browser) and headless Chromium
// driven through its DevTools protocol, for the tests that load pages.
const { spawn } = require('node:child_process');
const net = require('node:net');

const WebSocket = require('ws');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Starts a child and resolves once `ready` matches its standard error (or
// output); rejects when it exits first or takes longer than 30 s.
function startChild(command, args, options, ready) {
  return new Promise((resolve, reject) => {
    // A process group of its own: stop() ends the helpers it starts too.
    const child = spawn(command, args, { ...options, detached: true, stdio: ['ignore', 'pipe', 'pipe'] });
    let text = '';
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`${command} not ready:\n${text}`));
    }, 30_000);
    const look = (chunk) => {
      text += chunk;
      const match = ready.exec(text);
      if (match) {
        clearTimeout(timer);
        resolve({ child, match });
      }
    };
    child.stdout.setEncoding('utf8').on('data', look);
    child.stderr.setEncoding('utf8').on('data', look);
    child.on('error', (error) => {
      clearTimeout(timer);
      reject(error);
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${command} exited with ${code}:\n${text}`));
    });
  });
}

function signalGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // The group is gone already.
  }
}

async function stop(child) {
  if (!child) return;
  if (child.exitCode === null && child.signalCode === null) {
    await new Promise((resolve) => {
      child.removeAllListeners('exit');
      child.on('exit', () => resolve());
      signalGroup(child, 'SIGTERM');
      setTimeout(() => signalGroup(child, 'SIGKILL'), 5000).unref();
    });
  }
  signalGroup(child, 'SIGKILL');
}

// Chromium's DevTools protocol over one WebSocket: send(method, params)
// resolves with the result; `on(method, listener)` sees events.
function devtools(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url, { perMessageDeflate: false });
    let nextId = 1;
    const pending = new Map();
    const listeners = new Map();
    socket.on('message', (data) => {
      const message = JSON.parse(data);
      if (message.id && pending.has(message.id)) {
        const { resolve: done, reject: failed } = pending.get(message.id);
        pending.delete(message.id);
        if (message.error) failed(new Error(message.error.message));
        else done(message.result);
      } else if (message.method) {
        for (const listener of listeners.get(message.method) ?? []) listener(message.params, message.sessionId);
      }
    });
    socket.on('error', reject);
    socket.on('open', () =>
      resolve({
        send(method, params = {}, sessionId) {
          const id = nextId++;
          socket.send(JSON.stringify({ id, method, params, sessionId }));
          return new Promise((done, failed) => pending.set(id, { resolve: done, reject: failed }));
        },
        on(method, listener) {
          if (!listeners.has(method)) listeners.set(method, []);
          listeners.get(method).push(listener);
        },
        close() {
          socket.close();
        },
      }),
    );
  });
}

// Starts headless Chromium with a fresh profile in `profile` (its temporary
// files in `home`) and connects to it: { chromium, browser }. The flags keep
// it off the network but for the pages it is sent to; --no-sandbox only as
// root, where Chromium will not start without it.
async function startChromium(profile, home) {
  const args = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-default-apps',
    '--disable-extensions',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--mute-audio',
    '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0',
    `--user-data-dir=${profile}`,
    ...(process.getuid() === 0 ? ['--no-sandbox'] : []),
    'about:blank',
  ];
  // Not under the sanitizer runtime that the suite may preload into node;
  // its temporary files (a socket it leaves when stopped) in our home.
  const env = { ...process.env, HOME: home, TMPDIR: home };
  delete env.LD_PRELOAD;
  const { child, match } = await startChild('chromium', args, { env }, /DevTools listening on (ws:\/\/\S+)/);
  return { chromium: child, browser: await devtools(match[1]) };
}

module.exports = { freePort, startChild, stop, devtools, startChromium };
