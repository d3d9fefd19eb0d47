// The ES module face of the package: the same function as index.js, as a
// named export and on the default export.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const addon = require('./index.js');

export const { runTambler } = addon;
export default addon;
