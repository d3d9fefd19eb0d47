// The types of orvel-tamble/dictionaries (lib/dictionaries/index.js): the
// manifest of a build's dictionary deltas and the handler that serves them.
import type { IncomingMessage, ServerResponse } from 'node:http';

/** What a server sends for one file of a build. */
export interface DictionaryAsset {
  /** The file, below the build's directory, names joined by `/`. */
  file: string;
  /** Its Content-Type. */
  type: string;
  /** Its Cache-Control: a year and immutable for a hashed name, else `no-cache`. */
  cacheControl: string;
  /** Its Use-As-Dictionary value (hashed names only): `match="/assets/app-*.js", match-dest=("script")`. */
  useAsDictionary?: string;
  /** By the dictionary's SHA-256 in base64 (as Available-Dictionary sends it): the delta of each coding. */
  deltas?: Record<string, { dcb?: { file: string; size: number }; dcz?: { file: string; size: number } }>;
}

/** The manifest, `tamble-dictionaries.json`: every file of the build by its URL path. */
export interface DictionaryManifest {
  version: 1;
  assets: Record<string, DictionaryAsset>;
}

/** The manifest's default file name, in the build's directory. */
export declare const MANIFEST_NAME: 'tamble-dictionaries.json';

/** The manifest of `files` (below `dir`), served under `base` (default `/`), with the deltas among `deltaFiles`. */
export declare function buildManifest(
  dir: string,
  files: readonly string[],
  options?: { base?: string; deltaFiles?: readonly string[]; patternOf?: (file: string) => string | null },
): DictionaryManifest;

/** Writes the manifest atomically to `to` (default `dir/tamble-dictionaries.json`); returns its path. */
export declare function writeManifest(
  dir: string,
  files: readonly string[],
  options?: {
    base?: string;
    deltaFiles?: readonly string[];
    patternOf?: (file: string) => string | null;
    to?: string;
  },
): string;

/** The name with its content hash replaced by `*` (`assets/index-*.js`), or null for a name without one. */
export declare function hashPattern(relative: string): string | null;

/**
 * Each file of `current` with every file of `previous` whose name differs
 * only in its hash; `patternOf` gives a name's pattern (default `hashPattern`).
 */
export declare function pairByName(
  current: readonly string[],
  previous: readonly string[],
  patternOf?: (name: string) => string | null,
): Array<{ file: string; previous: string }>;

export interface DictionaryServer {
  /** The manifest's entry for a GET or HEAD request of a file of the build, or null. */
  lookup(req: IncomingMessage): DictionaryAsset | null;
  /** Sends the asset (a delta, a sibling or the file); false when its file is gone and nothing was sent. */
  send(req: IncomingMessage, res: ServerResponse, asset: DictionaryAsset): boolean;
  /** For Express, Connect and node:http: serves the build's files, hands every other request to `next`. */
  middleware(req: IncomingMessage, res: ServerResponse, next: (error?: unknown) => void): void;
  /** For Fastify: `fastify.addHook('onRequest', server.fastifyHook)`. */
  fastifyHook(
    request: { raw: IncomingMessage },
    reply: { raw: ServerResponse; hijack(): unknown },
    done: (error?: Error) => void,
  ): void;
}

/**
 * A handler for the build in `root`, from its manifest (read once, now).
 * `encodings`: the delta codings offered (default `['dcb', 'dcz']`; the
 * smaller goes when a request accepts both).
 */
export declare function createDictionaryServer(options: {
  root: string;
  manifest?: string;
  encodings?: ReadonlyArray<'dcb' | 'dcz'>;
}): DictionaryServer;
