'use strict';
// The command's standard output. A reader that went away (`tamble dist |
// head -1`) or a full disk must not crash the command once its work is done:
// a broken pipe quietly ends the output, any other failure is said once on
// standard error and fails the command.

const EXIT_FAILED = 1;

const REASONS = { ENOSPC: 'no space left on device', EIO: 'input/output error', EFBIG: 'file too large' };

function createOutput(stream, fail) {
  let error = null;
  stream.on('error', (e) => {
    if (error !== null) return;
    error = e;
    if (e.code !== 'EPIPE') fail(`cannot write to standard output: ${REASONS[e.code] ?? e.message}`);
  });
  return {
    write(text) {
      if (error === null) stream.write(text);
    },
    // Resolves, once what was written has left or failed, to the status
    // the command exits with.
    async finish(status) {
      if (error === null)
        await new Promise((resolve) => {
          stream.write('', resolve);
        });
      // The 'error' event follows the failed write's callback.
      await new Promise((resolve) => {
        setImmediate(resolve);
      });
      return error !== null && error.code !== 'EPIPE' && status === 0 ? EXIT_FAILED : status;
    },
  };
}

module.exports = { createOutput };
