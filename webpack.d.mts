// The types of orvel-tamble/webpack as import gives it (webpack.mjs).
import TamblePlugin from './webpack.js';

export type { TamblePluginOptions, PathPattern } from './plugin-options.js';
export { TamblePlugin };
export default TamblePlugin;
