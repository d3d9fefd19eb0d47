'use strict';
// The portable engine's threads: one worker per CPU the process may use, as
// the native engine's compute pool, each running one file's job at a time.

const os = require('node:os');
const path = require('node:path');
const { Worker } = require('node:worker_threads');

function availableCpus() {
  return typeof os.availableParallelism === 'function' ? os.availableParallelism() : os.cpus().length || 1;
}

class Pool {
  constructor(size) {
    this.size = size;
    this.workers = [];
    this.idle = [];
    this.waiting = [];
    this.pending = new Map();
    this.nextId = 0;
  }

  /** Resolves to the outcome of `job` (worker.js) on the first free thread. */
  run(job) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ job, resolve, reject });
      this.dispatch();
    });
  }

  dispatch() {
    while (this.waiting.length > 0) {
      if (this.idle.length === 0 && this.workers.length < this.size) this.spawn();
      const worker = this.idle.pop();
      if (!worker) return;
      const task = this.waiting.shift();
      const id = (this.nextId += 1);
      this.pending.set(id, { ...task, worker });
      worker.postMessage({ id, job: task.job });
    }
  }

  spawn() {
    const worker = new Worker(path.join(__dirname, 'worker.js'));
    worker.on('message', ({ id, outcome }) => {
      const task = this.pending.get(id);
      this.pending.delete(id);
      this.idle.push(worker);
      task.resolve(outcome);
      this.dispatch();
    });
    // A thread that dies (out of memory, say) fails its job; the rest go on.
    worker.on('error', (error) => this.lost(worker, error));
    worker.on('exit', (code) => this.lost(worker, new Error(`worker exited with code ${code}`)));
    this.workers.push(worker);
    this.idle.push(worker);
  }

  lost(worker, error) {
    if (!this.workers.includes(worker)) return;
    this.workers = this.workers.filter((w) => w !== worker);
    this.idle = this.idle.filter((w) => w !== worker);
    for (const [id, task] of this.pending) {
      if (task.worker !== worker) continue;
      this.pending.delete(id);
      task.reject(error);
    }
    this.dispatch();
  }

  async close() {
    const workers = this.workers;
    this.workers = [];
    this.idle = [];
    await Promise.all(workers.map((w) => w.terminate()));
  }
}

module.exports = { Pool, availableCpus };
