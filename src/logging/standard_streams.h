// Private copies of standard output and standard error, taken when the
// library loads.
//
// A host may close fd 1 or 2 later (fs.closeSync(1)); the kernel then hands
// the number to the next open, which may be one of our sibling files. Lines
// and reports written through these copies can never land in such a file.
#pragma once

namespace tamble::logging {

// Any thread. The descriptor for log lines; -1 when standard output was
// not open at load (writes then fail with EBADF and are dropped).
int standard_output();

// Any thread. The descriptor for diagnostics and fatal-stop reports; -1
// when standard error was not open at load.
int standard_error();

}  // namespace tamble::logging
