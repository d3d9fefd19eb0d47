#include "engine/runtime/thread_storage.h"

#include <cxxabi.h>

namespace tamble {
namespace {

// The loader allocates a module's whole block at the first access to any of
// its variables: one variable of ours stands for all of them (the portable
// build's static C++ runtime included).
thread_local volatile bool t_claimed = false;

}  // namespace

void claim_thread_storage() {
  t_claimed = true;
  // A shared C++ runtime that this module loaded has a block of its own: its
  // exception state, taken at a thread's first throw.
  void* volatile globals = abi::__cxa_get_globals();
  static_cast<void>(globals);
}

}  // namespace tamble
