// The ES module face of orvel-tamble/vite.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const tamble = require('./lib/plugins/vite.js');

export { tamble };
export default tamble;
