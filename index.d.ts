/**
 * What to compress, and into which encodings. The first four keys are
 * required; the rest are opt-in (absent or `undefined`: off).
 */
export interface TamblerOptions {
  /**
   * Write a gzip sibling (`<file>.gz`, level 9) next to every selected file.
   * The gzip pass runs after the Brotli pass. Must be a boolean: other values
   * are not coerced and make the call throw (`BooleanExpected`).
   */
  gzip: boolean;
  /**
   * Write a Brotli sibling (`<file>.br`, quality 11, window 22) next to every
   * selected file. Must be a boolean (`BooleanExpected` otherwise).
   */
  brotli: boolean;
  /**
   * The extensions to select, each with its leading dot (`'.js'`, `'.css'`).
   * A file is selected when "." followed by its extension equals an entry
   * byte for byte: entries are not trimmed, case-folded or given a dot, so
   * `'js'` selects nothing and `'.JS'` does not select `a.js`. Must be a
   * true array of strings (`InvalidArg` / `StringExpected` otherwise).
   */
  fileExtensions: readonly string[];
  /**
   * Required and checked to be a number (`NumberExpected` otherwise), but it
   * has no effect: the number of files in flight is twice the number of CPUs
   * available to the process.
   */
  batchSize: number;
  /**
   * Called on the JavaScript thread while the run goes on: at most about
   * ten times a second while a pass runs, and once at the end of each pass
   * (`ended: true`, also for a pass that found no file, before the Promise
   * rejects). Every call comes before the Promise settles. An exception it
   * throws is an uncaught exception (`process.on('uncaughtException')`), as
   * from an event listener; the run goes on. `undefined` means none; any
   * other value but a function throws (`FunctionExpected`).
   */
  onProgress?: ((progress: TamblerProgress) => void) | undefined;
  /**
   * Also write a zstd sibling (`<file>.zst`, level 19, one frame with its
   * content size and a checksum, window at most 8 MiB so that every browser
   * and HTTP client may decode it), in a third pass after the gzip pass.
   * `undefined` means off; any other value but a boolean throws
   * (`BooleanExpected`).
   */
  zstd?: boolean | undefined;
  /**
   * Skip a file whose sibling orvel-tamble made from the very same bytes with
   * the same settings: every sibling written carries a record in its
   * extended attribute `user.orvel-tamble` (an XXH3-128 digest of the
   * source, the format and its settings, the sibling's size, time and
   * digest). A skipped file's siblings still get its permission bits and
   * owner. A changed source, a sibling changed by hand, a sibling with
   * another name (a hard link), and every file on a file system that keeps
   * no extended attributes are compressed as usual. It trusts the tree's
   * writers: whoever may write a sibling may write its record too.
   * `BooleanExpected` when not a boolean.
   */
  incremental?: boolean | undefined;
  /**
   * Write no sibling that is not smaller than its file, and remove such a
   * file's existing sibling of that format, so that a server sends the file
   * itself. Off by default here; on by default in the `tamble` command and
   * the plugins. `BooleanExpected` when not a boolean.
   */
  skipLarger?: boolean | undefined;
  /**
   * Before each pass compresses, remove the siblings of its format whose
   * file is gone: the regular files named `<name>.br` (`.gz`, `.zst`)
   * beneath the directory, reached without following links, whose `<name>`
   * has a listed extension and is not in their directory (`old.js.br`
   * beside no `old.js`). Nothing else is ever removed: not a link, a
   * directory, a file of an unlisted extension (`photo.png.gz`), nor one
   * whose `<name>` is there in any form. Each pass logs "brotli   removed 2
   * orphans"; one that cannot be removed is an ERROR line, and the run goes
   * on. Off by default here and in the `tamble` command (`--prune`); on in
   * the plugins. `BooleanExpected` when not a boolean.
   */
  removeOrphans?: boolean | undefined;
  /**
   * A directory of encoded streams shared by runs, processes and CI jobs: a
   * file whose stream of a format is there (same bytes, same format and
   * settings, same encoder version) gets its sibling
   * from it, written exactly as an encoded one, and every stream encoded is
   * stored there. Created when absent, private to its owner (mode 0700).
   * Entries are checked when read; a damaged one is removed and its file
   * encoded again. The cache never fails a file or the run: when it cannot
   * be created or written, one warning is logged (`orvel_tamble::cache`)
   * and the run goes on without it. Whoever may write it chooses the
   * siblings: give it the trust of the output directory. A non-empty
   * string without a NUL byte (`StringExpected`; `InvalidArg` for `""` or a
   * NUL).
   */
  cache?: string | undefined;
  /**
   * With `cache`: after a run that stored an entry, entries least recently
   * used are removed until the rest fit in this many bytes (default 2^30). A whole number
   * from 0 to 2^53 (`NumberExpected`, `InvalidArg` otherwise).
   */
  cacheMaxBytes?: number | undefined;
  /**
   * `"k/n"` (1 <= k <= n): compress only the files whose path below
   * `directory` falls in shard k of n, by a digest that is the same on every
   * machine; the others are left alone. n CI jobs each compress one shard
   * into a cache of their own; the caches merged by copying make a last run
   * over the whole tree that encodes nothing. A shard that gets no file
   * fulfils; a tree without any file still rejects. `StringExpected` when
   * not a string, `InvalidArg` when malformed.
   */
  shard?: string | undefined;
  /**
   * Encode the Brotli stream of a large file in parts that run on several
   * cores at once, where its whole stream would end the pass after the rest
   * of the work spread over the CPUs: the file is cut into the fewest parts
   * of equal estimated cost (768 KiB at least on average) that end by then,
   * each encoded at
   * quality 11 by its own encoder that may refer back into the 4 MiB before
   * it, and the parts' bytes are one standard stream that every decoder
   * reads. Each stream is decoded and compared with its file before it is
   * written; one that does not match is never written (the file is encoded
   * whole, with an ERROR line). The cut depends on the pass's listed sizes
   * and the CPU count alone, so the same tree on the same CPUs gives the
   * same `.br`. It costs at most 0.4 % more bytes and some more CPU time for
   * such a file, and takes a fraction of its time on several cores.
   * gzip and zstd are always encoded whole. Off by default here; on by
   * default in the `tamble` command (`--no-split`) and the plugins.
   * `BooleanExpected` when not a boolean.
   */
  splitBrotli?: boolean | undefined;
  /**
   * Dictionary-compressed siblings for returning visitors (Compression
   * Dictionary Transport, `Content-Encoding: dcb` / `dcz`): for each pair,
   * `file` (a path below `directory`, names joined by `/`) is compressed
   * against `dictionary` (any path, the file's previous version, only ever
   * read) into `<file>.<hex SHA-256 of the dictionary>.dcb` (Brotli quality
   * 11, the dictionary as a raw prefix) and, with `zstd`, `.dcz` (zstd
   * level 19), after the ordinary passes. Each stream is decoded against
   * the dictionary and compared before it is named, and kept only when
   * smaller than the file and its `.br` (`.zst`). `threshold`, `paths` and
   * `minRatio` hold for them as for every sibling. A pair that fails is an
   * ERROR line and the run goes on. `InvalidArg` when malformed.
   */
  dictionaries?: ReadonlyArray<{ file: string; dictionary: string }> | undefined;
  /**
   * A file of fewer bytes than this gets no sibling of any format, and its
   * existing siblings are removed (a server would otherwise send a stale
   * one); it is not encoded, nor looked up in or stored in the cache.
   * Default 0: every file. A whole number from 0 to 2^53 (`NumberExpected`,
   * `InvalidArg` otherwise).
   */
  threshold?: number | undefined;
  /**
   * Keep a sibling only when its size divided by its file's is at most this
   * ratio (0 < r <= 1, compared as JavaScript divides); a sibling above it
   * is not written and the existing one is removed, as with `skipLarger`
   * (which drops a sibling that is not strictly smaller; with both, each
   * drops what it would alone). None by default. `NumberExpected` when not
   * a number, `InvalidArg` outside (0, 1].
   */
  minRatio?: number | undefined;
  /**
   * Only the files whose path below `directory` (for a directory that is a
   * file: its name) is listed here, such as `'assets/app.js'`, and that the
   * walk selects as usual (a listed extension, reached without following
   * links): the list chooses among the files the walk finds and never
   * reaches anywhere else. A path listed twice counts once; one that names
   * no file selects nothing; a list that selects no file fulfils, as a shard
   * without files does. Each entry is relative, its parts joined by single
   * slashes, none of them empty, `.` or `..` (`InvalidArg` otherwise). All
   * selected files when absent.
   */
  paths?: readonly string[] | undefined;
  /**
   * With `removeOrphans`: an orphan whose modification or status-change time
   * is at or after this time (milliseconds since the epoch, as `Date.now()`
   * gives) is kept, a file written in this build (another tool's
   * `sitemap.xml.gz` without its `sitemap.xml`). The plugins pass their
   * build's start. A whole number from 0 to 2^53 (`NumberExpected`,
   * `InvalidArg` otherwise); without `removeOrphans` it does nothing.
   */
  keepOrphansSince?: number | undefined;
  /**
   * Encode on at most this many CPUs: the files in flight, the parts of a
   * split file and the encoder threads follow it, and it never raises them
   * above the CPUs the process may use (its affinity mask and cgroup quota).
   * A whole number from 1 to 1024 (`NumberExpected`, `InvalidArg`
   * otherwise); all the CPUs the process may use when absent.
   */
  cpus?: number | undefined;
  /**
   * Each progress report names the siblings written since the previous
   * report (`written`, with their file's size and their own): a per-file
   * list, as the command's `--verbose` prints. Default `false`.
   */
  reportFiles?: boolean | undefined;
}

/** One report of a run in progress, given to `onProgress`. */
export interface TamblerProgress {
  /** The pass: `'brotli'`, `'gzip'` or `'zstd'`. */
  pass: 'brotli' | 'gzip' | 'zstd';
  /** True in the one last report of the pass. */
  ended: boolean;
  /** Files of the pass done so far, written or failed. */
  filesDone: number;
  /** Files the pass found (0: it found none, and the run rejects). */
  filesTotal: number;
  /** Bytes of the files whose sibling was written, so far. */
  bytesRead: number;
  /** Bytes of those siblings. */
  bytesWritten: number;
  /** The files that failed since the previous report, with the error's text. */
  failed: TamblerPath[];
  /**
   * The directories the pass's walk could not list for another reason than
   * permission or disappearance (EMFILE, EIO, ...), in its first report.
   */
  failedDirectories: TamblerPath[];
  /** Files of the pass so far whose sibling `incremental` kept as it was. */
  filesUnchanged: number;
  /** Files of the pass so far that `skipLarger` or `minRatio` left without a sibling. */
  filesNotSmaller: number;
  /** With `threshold`: files of the pass so far below it, left without a sibling. */
  filesBelowThreshold?: number;
  /** The sizes of the files the pass found, added up, as its walk saw them. */
  bytesTotal: number;
  /** The same for the files done so far (written, kept, none, or failed). */
  bytesDone: number;
  /** The same for the files begun so far, those done included. */
  bytesAdmitted: number;
  /**
   * The share of the pass's work done, 0 to 1, by the engine's estimate: the
   * CPU time spent against each file's cost a byte (a large file being
   * encoded counts as it goes). Absent until the pass has an estimate.
   */
  shareDone?: number;
  /**
   * The milliseconds the pass has left by that estimate, at the pace so far.
   * Absent (with `shareDone`) until the pass has an estimate.
   */
  msLeft?: number;
  /**
   * With `reportFiles`: the siblings written since the previous report, each
   * with its file's bytes (`bytesRead`) and its own (`bytesWritten`).
   */
  written?: (TamblerPath & { bytesRead: number; bytesWritten: number })[];
  /**
   * What the pass's walk left out although it may hold listed files, in its
   * first report: directories it may not read (`error` "Permission denied
   * (os error 13)"), listed files it may not look at, and directories and
   * listed files whose path would be `PATH_MAX` bytes or longer ("File name
   * too long (os error 36)"). Every pass walks afresh and reports them again.
   */
  skipped: Array<TamblerPath & { directory: boolean }>;
  /** `removeOrphans`: the siblings the pass removed, in its first report. */
  orphansRemoved: Array<Omit<TamblerPath, 'error'>>;
  /** `removeOrphans`: the orphans it could not remove, with the error's text. */
  orphansFailed: TamblerPath[];
  /**
   * With `cache`: files of the pass so far whose stream came from it.
   * Absent without the key.
   */
  cacheHits?: number;
  /** With `cache`: files of the pass so far encoded and stored there. */
  cacheMisses?: number;
  /**
   * With `cache`, once the run goes on without it: the one warning, as
   * logged (`cache "<dir>" not used: ...`).
   */
  cacheWarning?: string;
  /**
   * Only from the portable engine (where no native addon loads, or with
   * TAMBLE_ENGINE=portable), in a run's first report: its warnings of that
   * run that the process was not given before (that it is the portable
   * engine and why, and each option it leaves out), also in its log.
   */
  warnings?: string[];
}

/** A path in a progress report, with the error's text. */
export interface TamblerPath {
  /** The path as a string; a byte that is not UTF-8 there is U+FFFD. */
  path: string;
  /** The path's exact bytes (a Buffer). */
  pathBytes: Uint8Array;
  error: string;
}

/**
 * Pre-compresses every regular file beneath `directory` whose extension is
 * listed in `options.fileExtensions`, writing `.br`, `.gz` and (opt-in)
 * `.zst` siblings.
 * Source files are only read.
 *
 * Malformed arguments throw at once: an `Error` whose `code` names the
 * failure (`InvalidArg`, `BooleanExpected`, `StringExpected`,
 * `NumberExpected`, ...; a `directory` with a NUL byte is `InvalidArg`).
 * Otherwise the work runs off the JavaScript thread
 * and the returned Promise fulfils with `undefined` when every enabled pass
 * has finished, even if single files failed (those are logged and skipped).
 * It rejects with an `Error` whose `message` is "Panic in async function" and
 * `code` is "GenericFailure" when a pass finds no file to compress.
 *
 * A pending run keeps the process alive. If the calling thread's environment
 * goes away first (a worker terminated, `process.exit()`), the Promise never
 * settles.
 *
 * Where no native addon loads (macOS, Windows, a Linux without a fitting
 * binary), or with `TAMBLE_ENGINE=portable`, a portable engine in
 * JavaScript runs instead, with the same arguments, errors, reports and
 * siblings but what docs/guarantees.md lists, and says so once.
 */
export function runTambler(options: TamblerOptions, directory: string): Promise<void>;
