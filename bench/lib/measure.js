'use strict';
// Runs one in-process job and writes its figures as JSON to the file named
// by the contender's second argument: wall time, the CPU time and context
// switches of the whole process during the job (from its rusage), peak RSS,
// the event-loop delay while the job was in flight, and the time until the
// job's starting call returned its Promise.

const fs = require('node:fs');
const { monitorEventLoopDelay } = require('node:perf_hooks');

// Peak RSS of this process image, from /proc/self/status. Not rusage's
// maxRSS: Linux carries the parent's RSS at fork over into the child's
// maxRSS, across exec, so a child of a large harness would report the
// harness's size.
function peakRssKB() {
  try {
    const match = /^VmHWM:\s+(\d+) kB/m.exec(fs.readFileSync('/proc/self/status', 'utf8'));
    if (match) return Number(match[1]);
  } catch {
    // Not Linux: fall back to rusage.
  }
  return process.resourceUsage().maxRSS;
}

async function measure(resultFile, start) {
  const histogram = monitorEventLoopDelay({ resolution: 1 });
  const rssBefore = process.memoryUsage().rss;
  const before = process.resourceUsage();
  histogram.enable();
  const t0 = process.hrtime.bigint();
  const promise = start();
  const t1 = process.hrtime.bigint();
  const value = await promise;
  const t2 = process.hrtime.bigint();
  histogram.disable();
  const after = process.resourceUsage();
  const figures = {
    wallMs: Number(t2 - t0) / 1e6,
    returnMs: Number(t1 - t0) / 1e6,
    userMs: (after.userCPUTime - before.userCPUTime) / 1000,
    processCpuMs: (after.userCPUTime + after.systemCPUTime) / 1000,
    sysMs: (after.systemCPUTime - before.systemCPUTime) / 1000,
    maxRssKB: peakRssKB(),
    rssBeforeKB: Math.round(rssBefore / 1024),
    voluntaryCtx: after.voluntaryContextSwitches - before.voluntaryContextSwitches,
    involuntaryCtx: after.involuntaryContextSwitches - before.involuntaryContextSwitches,
    loopDelayP99Ms: histogram.count ? histogram.percentile(99) / 1e6 : 0,
    loopDelayMaxMs: histogram.count ? histogram.max / 1e6 : 0,
    loopSamples: histogram.count,
    resolvedWith: value === undefined ? 'undefined' : typeof value,
  };
  fs.writeFileSync(resultFile, JSON.stringify(figures));
}

// Argument handling shared by the in-process contenders:
//   node contender.js <directory> <result.json> <.ext,.ext,...> [<output directory>]
// The build tools (vite, webpack) write their output tree to the fourth.
function contenderArgs() {
  const [directory, resultFile, extensions, output] = process.argv.slice(2);
  if (!directory || !resultFile || !extensions) {
    console.error('usage: contender <directory> <result.json> <.ext,.ext,...> [<output directory>]');
    process.exit(2);
  }
  return { directory, resultFile, extensions: extensions.split(','), output };
}

// A pattern that matches the paths ending in one of `extensions` (".js", ...).
function extensionPattern(extensions) {
  return new RegExp(`\\.(${extensions.map((e) => e.slice(1).replace(/[^\w]/g, '\\$&')).join('|')})$`);
}

module.exports = { measure, contenderArgs, extensionPattern };
