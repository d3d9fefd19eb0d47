'use strict';
// The self-updating progress line on a terminal's standard error: the pass,
// files done of total, the share of its work done, the time spent and an
// estimate of the time left, both the engine's estimates where it gives them. Drawn once the run has lasted `delayMs`, so
// that short runs print nothing, and redrawn every `tickMs` from then on, so
// that its clock moves while a large file is being encoded; erased before
// anything else is written.

const { performance } = require('node:perf_hooks');

const ERASE = '\r\x1b[K';

function seconds(ms) {
  return ms < 10_000 ? `${(ms / 1000).toFixed(1)} s` : `${Math.round(ms / 1000)} s`;
}

class ProgressLine {
  // `timers: false`: drawn only by update() and draw(), for tests that keep
  // their own clock.
  constructor(stream, { delayMs = 500, tickMs = 250, now = () => performance.now(), timers = true } = {}) {
    this.stream = stream;
    this.delayMs = delayMs;
    this.now = now;
    this.started = now();
    this.passStarted = new Map();
    this.report = null;
    this.reportedAt = 0;
    this.shown = false;
    this.timers = [];
    if (timers) {
      const first = setTimeout(() => {
        this.draw();
        const every = setInterval(() => this.draw(), tickMs);
        every.unref();
        this.timers.push(every);
      }, delayMs);
      first.unref();
      this.timers.push(first);
    }
  }

  // Runs on the JavaScript thread, with each report of runTambler.
  update(report) {
    const now = this.now();
    if (!this.passStarted.has(report.pass)) this.passStarted.set(report.pass, now);
    this.report = report;
    this.reportedAt = now;
    this.draw();
  }

  // Draws the line as it stands now, once the run has lasted `delayMs`.
  draw() {
    const now = this.now();
    if (now - this.started < this.delayMs) return;
    const report = this.report;
    const clock = seconds(now - this.started);
    let text;
    if (report === null) {
      text = `tamble: listing files, ${clock}`;
    } else {
      const { filesDone: done, filesTotal: total, bytesDone, bytesTotal } = report;
      // The engine's estimate of the work done, once it has one (a large
      // file counts as it is encoded); else by bytes: one large file takes
      // as long as thousands of small ones.
      const byBytes = bytesTotal > 0 ? bytesDone / bytesTotal : total === 0 ? 1 : done / total;
      const share = report.ended ? 1 : typeof report.shareDone === 'number' ? report.shareDone : byBytes;
      text = `tamble: ${report.pass} ${done}/${total} files ${(share * 100).toFixed(0)}%, ${clock}${this.left(report, share, now)}`;
    }
    const width = this.stream.columns ? this.stream.columns - 1 : 79;
    if (text.length > width) text = text.slice(0, width);
    this.stream.write(`${ERASE}${text}`);
    this.shown = true;
  }

  // The engine's estimate, counted down since its report; from the pace of
  // the bytes done where a report has none.
  left(report, share, now) {
    if (report.ended) return '';
    if (typeof report.msLeft === 'number') {
      return `, about ${seconds(Math.max(0, report.msLeft - (now - this.reportedAt)))} left`;
    }
    if (!(share > 0 && share < 1)) return '';
    const spent = this.reportedAt - this.passStarted.get(report.pass);
    return `, about ${seconds((spent / share) * (1 - share))} left`;
  }

  // Erases the line, if one is shown, and stops redrawing it.
  clear() {
    for (const timer of this.timers) clearTimeout(timer);
    this.timers = [];
    if (!this.shown) return;
    this.stream.write(ERASE);
    this.shown = false;
  }
}

module.exports = { ProgressLine, ERASE };
