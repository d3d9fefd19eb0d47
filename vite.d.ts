import type { Plugin } from 'vite';

import type { TamblePluginOptions } from './plugin-options';

export type { TamblePluginOptions };

/**
 * A Vite plugin that writes the `.br` and `.gz` siblings of every listed
 * file of a build's output (`vite build`, every rebuild of `--watch`
 * included); the dev server and server (SSR) bundles are left alone. A file
 * whose sibling cannot be written fails the build, naming it; an output with
 * no listed file is a warning.
 */
export declare function tamble(options?: TamblePluginOptions): Plugin;
export default tamble;
