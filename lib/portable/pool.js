'use strict';
// The portable engine's threads: one worker per CPU the process may use, as
// the native engine's compute pool, each running one file's job at a time.

const path = require('node:path');
const { Worker } = require('node:worker_threads');

// Files handed to one thread at once: a small next one waits there, so that
// a thread never idles while the JavaScript thread is busy elsewhere (two per
// CPU in flight, as the native engine's lanes). A large one waits for a free
// thread: queued behind another large file it would end the run late.
const QUEUED_PER_THREAD = 2;
const QUEUED_SIZE = 64 * 1024;

class Pool {
  constructor(size) {
    this.size = size;
    this.workers = [];
    this.load = new Map(); // worker -> jobs handed to it and not answered
    this.waiting = [];
    this.pending = new Map();
    this.nextId = 0;
  }

  /**
   * Resolves to the outcome of `job` (worker.js) on the least busy thread;
   * `started()` is called when a thread takes it.
   */
  run(job, started = () => {}) {
    return new Promise((resolve, reject) => {
      this.waiting.push({ job, resolve, reject, started });
      this.dispatch();
    });
  }

  // The thread with the fewest jobs, once every thread has started; null
  // when none may take `job` now.
  leastBusy(job) {
    if (this.workers.length < this.size) return this.spawn();
    const most = job.size <= QUEUED_SIZE ? QUEUED_PER_THREAD : 1;
    let best = null;
    for (const worker of this.workers) {
      const load = this.load.get(worker);
      if (load < most && (best === null || load < this.load.get(best))) best = worker;
    }
    return best;
  }

  dispatch() {
    while (this.waiting.length > 0) {
      const worker = this.leastBusy(this.waiting[0].job);
      if (!worker) return;
      const task = this.waiting.shift();
      const id = (this.nextId += 1);
      this.pending.set(id, { ...task, worker });
      this.load.set(worker, this.load.get(worker) + 1);
      worker.postMessage({ id, job: task.job });
      task.started();
    }
  }

  spawn() {
    const worker = new Worker(path.join(__dirname, 'worker.js'));
    worker.on('message', ({ id, outcome }) => {
      const task = this.pending.get(id);
      this.pending.delete(id);
      this.load.set(worker, this.load.get(worker) - 1);
      task.resolve(outcome);
      this.dispatch();
    });
    // A thread that dies (out of memory, say) fails its jobs; the rest go on.
    worker.on('error', (error) => this.lost(worker, error));
    worker.on('exit', (code) => this.lost(worker, new Error(`worker exited with code ${code}`)));
    this.workers.push(worker);
    this.load.set(worker, 0);
    return worker;
  }

  lost(worker, error) {
    if (!this.workers.includes(worker)) return;
    this.workers = this.workers.filter((w) => w !== worker);
    this.load.delete(worker);
    // Not replaced: a pool that lost every thread fails what is left.
    this.size -= 1;
    for (const [id, task] of this.pending) {
      if (task.worker !== worker) continue;
      this.pending.delete(id);
      task.reject(error);
    }
    if (this.size === 0) for (const task of this.waiting.splice(0)) task.reject(error);
    this.dispatch();
  }

  async close() {
    const workers = this.workers;
    this.workers = [];
    await Promise.all(workers.map((w) => w.terminate()));
  }
}

module.exports = { Pool };
