// precompress 12 as its command runs, in this process: it has no library
// API, so its script is imported with the command's arguments and its final
// process.exit is caught. Its defaults already are Brotli quality 11 (text
// mode for text files) and gzip level 9, files in flight = CPUs; it sets
// UV_THREADPOOL_SIZE to the CPUs itself, whatever the environment says.
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { measure, contenderArgs } = require('../lib/measure');

const { directory, resultFile, extensions } = contenderArgs();
const script = require.resolve('precompress/dist/precompress.js');
const exit = process.exit;
process.argv = [process.argv[0], script, '--silent', '--include', extensions.map((e) => `**${e}`).join(','), directory];
measure(
  resultFile,
  () =>
    new Promise((resolve, reject) => {
      process.exit = (code) => (code ? reject(new Error(`precompress exited with ${code}`)) : resolve());
      import(script).catch(reject);
    }),
).then(
  () => exit(0),
  (e) => {
    console.error(e);
    exit(1);
  },
);
