// The thread-local storage of this library, taken when a thread starts.
//
// Loaded with dlopen(), the addon's thread-local variables (and those of a
// C++ runtime loaded with it) are not part of a thread's static block: the
// dynamic loader allocates them on a thread's first access, and when that
// allocation fails it ends the process ("cannot allocate memory for
// thread-local data"). A process that lowers RLIMIT_AS once the module is
// loaded must never reach that point, so every thread that runs our code
// takes its storage before the load returns.
#pragma once

namespace tamble {

// Any thread: allocates this thread's blocks of the addon's thread-local
// storage and of the C++ runtime's, where the loader defers them. Cheap
// after the first call on a thread.
void claim_thread_storage();

}  // namespace tamble
