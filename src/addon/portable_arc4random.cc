// Linked only into the portable addon (TAMBLE_PORTABLE). g++ 12's static
// libstdc++ refers to arc4random (from std::random_device), which glibc has
// only since 2.36; this local definition from getrandom (glibc 2.25) keeps
// the prebuilt binaries loading on older glibc. The version script keeps it
// out of the dynamic symbol table.
#include <sys/random.h>

#include <cerrno>
#include <cstdint>

extern "C" std::uint32_t arc4random() {
  std::uint32_t value = 0;
  auto* out = reinterpret_cast<unsigned char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = ::getrandom(out + got, sizeof value - got, 0);
    if (n > 0)
      got += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      break;
  }
  return value;
}
