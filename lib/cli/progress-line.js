'use strict';
// The self-updating progress line on a terminal's standard error: the pass,
// files done of total, the share of its bytes done, the time spent and an
// estimate of the time left. Drawn only once the run has lasted `delayMs`,
// so that short runs print nothing; erased before anything else is written.

const ERASE = '\r\x1b[K';

function seconds(ms) {
  return ms < 10_000 ? `${(ms / 1000).toFixed(1)} s` : `${Math.round(ms / 1000)} s`;
}

class ProgressLine {
  constructor(stream, { delayMs = 500, now = () => performance.now() } = {}) {
    this.stream = stream;
    this.delayMs = delayMs;
    this.now = now;
    this.started = now();
    this.passStarted = new Map();
    this.shown = false;
  }

  // Runs on the JavaScript thread, with each report of runTambler.
  update(report) {
    const now = this.now();
    if (!this.passStarted.has(report.pass)) this.passStarted.set(report.pass, now);
    if (now - this.started < this.delayMs) return;
    const { filesDone: done, filesTotal: total, bytesDone, bytesTotal } = report;
    // By bytes: one large file takes as long as thousands of small ones.
    const share = bytesTotal > 0 ? bytesDone / bytesTotal : total === 0 ? 1 : done / total;
    const spent = now - this.passStarted.get(report.pass);
    const left = share > 0 && share < 1 ? `, about ${seconds((spent / share) * (1 - share))} left` : '';
    let text = `tamble: ${report.pass} ${done}/${total} files ${(share * 100).toFixed(0)}%, ${seconds(now - this.started)}${left}`;
    const width = this.stream.columns ? this.stream.columns - 1 : 79;
    if (text.length > width) text = text.slice(0, width);
    this.stream.write(`${ERASE}${text}`);
    this.shown = true;
  }

  // Erases the line, if one is shown.
  clear() {
    if (!this.shown) return;
    this.stream.write(ERASE);
    this.shown = false;
  }
}

module.exports = { ProgressLine, ERASE };
