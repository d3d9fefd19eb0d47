'use strict';
// The targets a run is judged by.

const { CPUS, IN_FLIGHT } = require('./machine');
const { SPLIT_ALLOWANCE } = require('./verify');
const { splitTargets } = require('./split');

// Why a time target cannot be met, when it lies below the corpus's bound.
// A run that splits its large files is bound by the CPU time alone.
function boundNote(targetMs, corpus, splits = false) {
  const cpuFloorMs = corpus.cpuFloorMs ?? 0;
  const largestMs = splits ? 0 : (corpus.largest?.loadedMs ?? corpus.largest?.tambleMs ?? 0);
  const secs = (ms) => `${(ms / 1000).toFixed(2)} s`;
  if (largestMs >= cpuFloorMs && largestMs > targetMs) {
    const which = corpus.largest.loadedMs ? 'the largest file beside the rest of the corpus' : 'the largest file alone';
    return `; bound: the target is ${secs(targetMs)}, below ${which} (${secs(largestMs)})`;
  }
  if (cpuFloorMs > targetMs)
    return `; bound: the target is ${secs(targetMs)}, below the least CPU time of any contender over ${CPUS} CPUs (${secs(cpuFloorMs)})`;
  return '';
}

// Every target of a run, in one list: those of orvel-tamble and of every
// other build of it (--addon) on each corpus, then those of the scaling
// runs when there were any.
function evaluateTargets(summary) {
  const targets = buildTargets(summary.rows, summary.corpora);
  if (summary.split) targets.push(...splitTargets(summary.split));
  if (summary.scaling) targets.push(...scalingTargets(summary.scaling));
  return targets;
}

// The targets of each build of orvel-tamble on each corpus.
function buildTargets(rows, corpora) {
  const targets = [];
  const get = (corpus, id) => rows.find((r) => r.corpus === corpus && r.contender === id && r.okRuns > 0);
  const ids = [...new Set(rows.filter((r) => r.contender.startsWith('tamble')).map((r) => r.contender))];
  for (const id of ids) {
    const who = ids.length > 1 ? `${rows.find((r) => r.contender === id).label}, ` : '';
    for (const row of rows.filter((r) => r.contender === id && r.okRuns > 0)) {
      // The fastest of everything that is not a build of orvel-tamble.
      const others = rows.filter((r) => r.corpus === row.corpus && !r.contender.startsWith('tamble') && r.okRuns > 0);
      if (!others.length) continue;
      const fastest = others.reduce((a, b) => (b.wallMs.median < a.wallMs.median ? b : a));
      // bundle: a large file's stream split on several cores.
      const limit = row.corpus === 'tiny' ? 0.95 : row.corpus === 'bundle' ? 0.75 : 0.85;
      const ratio = row.wallMs.median / fastest.wallMs.median;
      targets.push({
        name: `${who}${row.corpus}: wall <= ${limit}x the fastest other contender`,
        met: row.corpus === 'quick' ? null : ratio <= limit,
        detail:
          `${ratio.toFixed(2)}x (${(row.wallMs.median / 1000).toFixed(2)} s vs ${fastest.label} ${(fastest.wallMs.median / 1000).toFixed(2)} s)` +
          // Where the target lies below what no run can undercut (the least
          // CPU time of any contender spread over every CPU, or the largest
          // file alone), say which bound it is.
          boundNote(limit * fastest.wallMs.median, corpora[row.corpus], row.brSplit > 0),
      });
      // Peak RSS against the fastest contender that runs in Node.
      const node = others.filter((r) => r.contender !== 'shell');
      if (node.length && row.maxRssKB) {
        const fastestNode = node.reduce((a, b) => (b.wallMs.median < a.wallMs.median ? b : a));
        targets.push({
          name: `${who}${row.corpus}: peak RSS <= the fastest Node contender's`,
          met: row.corpus === 'quick' ? null : row.maxRssKB.median <= fastestNode.maxRssKB.median,
          detail: `${(row.maxRssKB.median / 1024).toFixed(0)} MB vs ${fastestNode.label} ${(fastestNode.maxRssKB.median / 1024).toFixed(0)} MB`,
        });
      }
    }
    // No file of small or tiny is split: the same bytes, the same time.
    for (const shape of id === 'tamble' ? ['small', 'tiny'] : []) {
      const row = get(shape, id);
      const whole = get(shape, 'tamble-whole');
      if (!row || !whole) continue;
      const ratio = row.wallMs.median / whole.wallMs.median;
      targets.push({
        name: `${who}${shape}: splitBrotli changes nothing (no file split): the same .br bytes, wall within 5%`,
        met: row.brBytes === whole.brBytes && row.brSplit === 0 && Math.abs(ratio - 1) <= 0.05,
        detail: `${ratio.toFixed(3)}x the run without it (${(row.wallMs.median / 1000).toFixed(2)} s vs ${(whole.wallMs.median / 1000).toFixed(2)} s); ${row.brBytes.toLocaleString('en-US')} vs ${whole.brBytes.toLocaleString('en-US')} .br bytes`,
      });
    }
    for (const shape of ['small', 'tiny', 'quick']) {
      const row = get(shape, id);
      if (!row) continue;
      targets.push({
        name: `${who}${shape}: parallel efficiency >= 0.90`,
        met: shape === 'quick' ? null : row.efficiency.median >= 0.9,
        detail: `${row.efficiency.median.toFixed(2)} (wall ${(row.wallMs.median / 1000).toFixed(2)} s, ideal ${(row.idealMs / 1000).toFixed(2)} s)`,
      });
    }
    // Split where the plan cuts, against every stream whole in the same
    // rounds: no longer (within the whole runs' spread), at most 1.05x the CPU.
    for (const shape of id === 'tamble' ? ['small', 'bundle', 'tiny'] : []) {
      const row = get(shape, id);
      const whole = get(shape, 'tamble-whole');
      if (!row || !whole) continue;
      targets.push({
        name: `${who}${shape}: split wall no longer than every stream whole (within the rounds' spread), CPU <= 1.05x`,
        met: row.wallMs.median <= whole.wallMs.max && row.cpuMs.median <= 1.05 * whole.cpuMs.median,
        detail: `wall ${(row.wallMs.median / 1000).toFixed(2)} s vs ${(whole.wallMs.median / 1000).toFixed(2)} s (slowest ${(whole.wallMs.max / 1000).toFixed(2)} s); CPU ${(row.cpuMs.median / whole.cpuMs.median).toFixed(3)}x (${(row.cpuMs.median / 1000).toFixed(1)} s vs ${(whole.cpuMs.median / 1000).toFixed(1)} s)`,
      });
    }
    const bundle = get('bundle', id);
    if (bundle) {
      // Split, the largest file no longer bounds the run: the CPU time of
      // every stream whole, spread over the CPUs, does.
      const whole = get('bundle', 'tamble-whole') ?? bundle;
      const spread = whole.cpuMs.median / CPUS + 100;
      targets.push({
        name: `${who}bundle: wall <= 1.10x (whole-stream CPU time / ${CPUS} CPUs + 0.1 s)`,
        met: bundle.wallMs.median <= 1.1 * spread,
        detail: `${(bundle.wallMs.median / spread).toFixed(2)}x: wall ${(bundle.wallMs.median / 1000).toFixed(2)} s, ${whole === bundle ? 'its own' : 'whole-stream'} CPU ${(whole.cpuMs.median / 1000).toFixed(1)} s / ${CPUS} + 0.1 s = ${(spread / 1000).toFixed(2)} s`,
      });
    }
    // The largest file's own time is timed split: a run that splits nothing
    // is bound by its single stream instead (the loaded timing below).
    if (bundle && bundle.brSplit > 0) {
      const largest = corpora.bundle.largest;
      // The addon's own time for that file where it was measured (its
      // Brotli differs from Node's), else Node's.
      const alone = largest.tambleMs ?? largest.ms;
      const ratio = bundle.wallMs.median / alone;
      const loaded = largest.loadedMs;
      targets.push({
        name: `${who}bundle: wall <= 1.05x the largest file's own encoding time`,
        met: ratio <= 1.05,
        detail:
          `${ratio.toFixed(2)}x: ${largest.rel} alone takes ${(alone / 1000).toFixed(2)} s with orvel-tamble (${(largest.ms / 1000).toFixed(2)} s with zlib), the wall ${(bundle.wallMs.median / 1000).toFixed(2)} s (efficiency ${bundle.efficiency.median.toFixed(2)}, ideal ${(corpora.bundle.idealMs / 1000).toFixed(2)} s)` +
          (loaded
            ? `; beside the rest of the corpus, encoded whole, that file takes ${(loaded / 1000).toFixed(2)} s, and the wall is ${(bundle.wallMs.median / loaded).toFixed(2)}x that`
            : ''),
      });
    }
    for (const row of rows.filter((r) => r.contender === id && r.okRuns > 0)) {
      targets.push({
        name: `${who}${row.corpus}: event-loop delay p99 <= 5 ms, runTambler returns < 1 ms`,
        met: row.loopDelayP99Ms.max <= 5 && row.returnMs.median < 1,
        detail: `p99 worst ${row.loopDelayP99Ms.max.toFixed(2)} ms, max worst ${row.loopDelayMaxMs.max.toFixed(2)} ms; returns in ${row.returnMs.median.toFixed(3)} ms (worst ${row.returnMs.max.toFixed(3)})`,
      });
      const ref = corpora[row.corpus];
      targets.push({
        name: `${who}${row.corpus}: gzip total smaller than zlib level 9`,
        met: row.gzBytes < ref.gzBytes,
        detail: `${row.gzBytes.toLocaleString('en-US')} vs ${ref.gzBytes.toLocaleString('en-US')} bytes (${(((row.gzBytes - ref.gzBytes) / ref.gzBytes) * 100).toFixed(2)}%)`,
      });
      const allowance = `${((SPLIT_ALLOWANCE - 1) * 100).toFixed(1)}%`;
      const percent = (a, b) => `${(((a - b) / b) * 100).toFixed(2)}%`;
      if (row.brSplit > 0) {
        // A split stream is another stream than zlib's: it must decode (the
        // check) and stay within the allowance of zlib's bytes.
        const worst = row.worstSplit;
        targets.push({
          name: `${who}${row.corpus}: Brotli bytes identical to zlib.brotliCompressSync (q11, lgwin 22, generic), and each split file decodes and is at most ${allowance} above zlib's bytes`,
          met: row.brMismatches === 0 && row.brSplitOver === 0,
          detail:
            `${row.brMismatches} of ${ref.files - row.brSplit} files not split differ; ${row.brSplit} split: ${row.brSplitBytes.toLocaleString('en-US')} vs ${row.brSplitReferenceBytes.toLocaleString('en-US')} bytes (${percent(row.brSplitBytes, row.brSplitReferenceBytes)}), ${row.brSplitOver} over` +
            (worst ? `, the most ${worst.rel} ${percent(worst.bytes, worst.referenceBytes)}` : ''),
        });
        targets.push({
          name: `${who}${row.corpus}: total .br bytes at most ${allowance} above the single streams'`,
          met: row.brBytes <= ref.brBytes * SPLIT_ALLOWANCE,
          detail: `${row.brBytes.toLocaleString('en-US')} vs ${ref.brBytes.toLocaleString('en-US')} bytes (${percent(row.brBytes, ref.brBytes)})`,
        });
      } else {
        targets.push({
          name: `${who}${row.corpus}: Brotli bytes identical to zlib.brotliCompressSync (q11, lgwin 22, generic)`,
          met: row.brMismatches === 0 && row.brBytes === ref.brBytes,
          detail: `${row.brMismatches} of ${ref.files} files differ; ${row.brBytes.toLocaleString('en-US')} vs ${ref.brBytes.toLocaleString('en-US')} bytes`,
        });
      }
      const growth = row.maxRssKB.median - row.rssBeforeKB.median;
      targets.push({
        name: `${who}${row.corpus}: peak RSS against the ${IN_FLIGHT} largest files`,
        met: null,
        detail: `peak ${(row.maxRssKB.median / 1024).toFixed(0)} MB, ${(growth / 1024).toFixed(0)} MB above the ${(row.rssBeforeKB.median / 1024).toFixed(0)} MB before the run; the ${IN_FLIGHT} largest files hold ${(ref.largestBatchBytes / 2 ** 20).toFixed(1)} MB`,
      });
    }
  }
  return targets;
}

// How the cost grows with the CPUs, the files and a large tree.
function scalingTargets(scaling) {
  const targets = [];
  if (scaling.large && !scaling.large.skipped) {
    const perMB = (wallMs, bytes) => wallMs / (bytes / 1e6);
    const small = scaling.small;
    const ratio =
      scaling.large.ok && small
        ? perMB(scaling.large.wallMs, scaling.large.listedBytes) / perMB(small.wallMs.median, small.bytes)
        : null;
    targets.push({
      name: `${scaling.large.label} tree: the cost per MB stays flat`,
      met: null,
      detail: scaling.large.ok
        ? `${perMB(scaling.large.wallMs, scaling.large.listedBytes).toFixed(1)} ms per listed MB${ratio ? ` (${ratio.toFixed(2)}x the small corpus's)` : ''}, peak ${(scaling.large.maxRssKB / 1024).toFixed(0)} MB`
        : 'the run failed',
    });
  }
  for (const row of scaling.cpus) {
    targets.push({
      name: `${row.corpus}, ${row.cpus} CPU${row.cpus > 1 ? 's' : ''}: parallel efficiency >= 0.85`,
      met: row.efficiency ? row.efficiency.median >= 0.85 : false,
      detail: row.efficiency
        ? `${row.efficiency.median.toFixed(2)} (wall ${(row.wallMs.median / 1000).toFixed(2)} s)`
        : 'no run passed its check',
    });
  }
  const perFile = scaling.size.filter((r) => r.perFileMs != null);
  if (perFile.length > 1) {
    const least = Math.min(...perFile.map((r) => r.perFileMs));
    targets.push({
      name: 'tiny trees: the cost per file stays flat',
      met: null,
      detail: perFile
        .map(
          (r) =>
            `${r.files.toLocaleString('en-US')} files ${r.perFileMs.toFixed(3)} ms (${(r.perFileMs / least).toFixed(2)}x), peak ${r.maxRssKB ? (r.maxRssKB.median / 1024).toFixed(0) : '-'} MB`,
        )
        .join('; '),
    });
  }
  return targets;
}

module.exports = { evaluateTargets };
