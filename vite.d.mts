// The types of orvel-tamble/vite as import gives it (vite.mjs).
import tamble from './vite.js';

export type { TamblePluginOptions, PathPattern } from './plugin-options.js';
export { tamble };
export default tamble;
