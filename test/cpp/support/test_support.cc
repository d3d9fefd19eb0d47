/*
 * Gives tests temporary trees, repeatable data, decoders to check compressed output, and a way to
 * feel file permissions even as root. Each TempDir enters itself in a mutex-guarded set on
 * construction and leaves it on destruction, so remove_all_alive can clean up in a process that
 * ends without running destructors. The decoders take a whole stream, report problems as failures
 * of the current test and still return the bytes they got.
 */
#include "support/test_support.h"

#include <brotli/decode.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

namespace tamble::test {

namespace {

// The TempDirs alive in this process.
std::mutex alive_mutex;
// Callers must hold alive_mutex while they use the returned set.
std::set<const TempDir*>& alive() {
  static std::set<const TempDir*> dirs;
  return dirs;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tamble-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer, and
  // path_ is set only afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  // Registration comes last, so the set never holds an object whose directory does not exist yet.
  const std::lock_guard lock(alive_mutex);
  alive().insert(this);
}

TempDir::~TempDir() {
  {
    // The lock covers only the erase; deleting the tree, which may be slow, happens after it is
    // released.
    const std::lock_guard lock(alive_mutex);
    alive().erase(this);
  }
  remove();
}

void TempDir::remove_all_alive() {
  const std::lock_guard lock(alive_mutex);
  // The objects stay registered. Removing a tree that is already gone does no harm, so a later
  // destructor may run as well.
  for (const TempDir* dir : alive()) dir->remove();
}

// Ignores errors throughout, since it runs from a destructor and on trees that may be partly gone.
void TempDir::remove() const {
  std::error_code ignored;
  // Restore search rights that a test may have taken away, then remove.
  for (auto it = std::filesystem::recursive_directory_iterator(
           path_, std::filesystem::directory_options::skip_permission_denied, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows symbolic links, so without the second test a link could change the
    // permissions of a directory outside the tree.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      // Done while the iterator stands on the entry: it opens the directory only on the next
      // increment, so a directory of mode 000 becomes 700 in time to be entered.
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
    }
  }
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A file that cannot be opened reads as empty text.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

ByteVector read_bytes(const std::string& path) { return to_bytes(read_text(path)); }

ByteVector to_bytes(const std::string& text) { return ByteVector(text.begin(), text.end()); }

// The C++ standard fixes the output of mt19937, so a seed gives the same bytes everywhere. The low
// eight bits of each number are kept.
ByteVector random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 engine(seed);
  ByteVector bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

ByteVector text_bytes(std::size_t size) {
  static const std::string words[] = {"function ", "return ", "const ", "value",   " = ",     "(x) ",
                                      "{ ",        "} ",      ";\n",    "export ", "import ", "from "};
  // A fixed seed makes the text the same in every run, and a shorter text is a prefix of a longer
  // one.
  std::mt19937 engine(7);
  ByteVector bytes;
  bytes.reserve(size);
  while (bytes.size() < size) {
    const std::string& w = words[engine() % std::size(words)];
    bytes.insert(bytes.end(), w.begin(), w.end());
  }
  // The last word may overshoot and is cut: for size 10, a 9-character word followed by a
  // 7-character one makes 16 bytes, trimmed to 10.
  bytes.resize(size);
  return bytes;
}

ByteVector gunzip(const ByteVector& stream) {
  z_stream z{};
  // Adding 16 to the window bits makes zlib accept only a gzip wrapper, so a raw or zlib stream
  // fails.
  EXPECT_EQ(inflateInit2(&z, 16 + MAX_WBITS), Z_OK);
  ByteVector out;
  std::vector<std::uint8_t> chunk(1 << 16);
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = chunk.data();
    z.avail_out = static_cast<uInt>(chunk.size());
    rc = inflate(&z, Z_NO_FLUSH);
    // avail_out is the space left over, so the difference is what this round produced: 65536 -
    // 65036 gives 500 bytes.
    out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  // A truncated stream stops with Z_BUF_ERROR and a corrupt one with Z_DATA_ERROR; both are
  // reported here.
  EXPECT_EQ(rc, Z_STREAM_END) << "gzip stream does not end cleanly";
  // inflate stops at the end of the first member, so anything after it is still counted in
  // avail_in.
  EXPECT_EQ(z.avail_in, 0u) << "bytes after the gzip member";
  inflateEnd(&z);
  return out;
}

namespace {

// Debian's libbrotlidec, opened by name: the engine links its own Brotli
// (decoder included) into this binary, so a decoder linked by symbol would be
// that one. The executable exports none of its symbols, so the library binds
// to itself and its own libbrotlicommon.
struct SystemBrotliDecoder {
  // decltype takes only the type from the header's declaration and does not refer to the linked
  // function. The pointers stay null if the library cannot be loaded.
  decltype(&BrotliDecoderCreateInstance) create = nullptr;
  decltype(&BrotliDecoderDecompressStream) decompress = nullptr;
  decltype(&BrotliDecoderTakeOutput) take_output = nullptr;
  decltype(&BrotliDecoderDestroyInstance) destroy = nullptr;

  SystemBrotliDecoder() {
    // The handle is never closed, because the pointers below must stay valid for the rest of the
    // process.
    void* library = ::dlopen("libbrotlidec.so.1", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return;
    create = reinterpret_cast<decltype(create)>(::dlsym(library, "BrotliDecoderCreateInstance"));
    decompress = reinterpret_cast<decltype(decompress)>(::dlsym(library, "BrotliDecoderDecompressStream"));
    take_output = reinterpret_cast<decltype(take_output)>(::dlsym(library, "BrotliDecoderTakeOutput"));
    destroy = reinterpret_cast<decltype(destroy)>(::dlsym(library, "BrotliDecoderDestroyInstance"));
  }
};

}  // namespace

ByteVector unbrotli(const ByteVector& stream) {
  // Static, so the library is looked up once, on the first call.
  static const SystemBrotliDecoder decoder;
  ByteVector out;
  if (decoder.destroy == nullptr) {
    ADD_FAILURE() << "libbrotlidec.so.1 not found (Debian package libbrotli1): " << ::dlerror();
    return out;
  }
  BrotliDecoderState* state = decoder.create(nullptr, nullptr, nullptr);
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  BrotliDecoderResult result;
  do {
    // With no output space offered, the decoder keeps its output in its own buffer, from which
    // take_output fetches it.
    std::size_t available_out = 0;
    result = decoder.decompress(state, &available_in, &next_in, &available_out, nullptr, nullptr);
    // A size of 0 on entry asks for all the output that is ready; on return it holds the number of
    // bytes.
    std::size_t size = 0;
    const std::uint8_t* chunk = decoder.take_output(state, &size);
    // The chunk belongs to the decoder and is valid only until its next call, so it is copied at
    // once.
    out.insert(out.end(), chunk, chunk + size);
  } while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT);
  // All input is given up front, so a truncated stream ends the loop asking for more input and
  // fails here.
  EXPECT_EQ(result, BROTLI_DECODER_RESULT_SUCCESS) << "Brotli stream does not end cleanly";
  EXPECT_EQ(available_in, 0u) << "bytes after the Brotli stream";
  decoder.destroy(state);
  return out;
}

namespace {

// Both capability numbers are below 32, so their bits lie in the first of the two data words that
// version 3 of the interface uses.
constexpr std::uint32_t kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
  // A pid of 0 means the calling thread.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

WithoutPermissionOverride::WithoutPermissionOverride() {
  __user_cap_data_struct data[2] = {};
  if (!capabilities(data, false)) return;
  saved_effective_ = data[0].effective;
  // Only the effective set shrinks. The permitted set keeps the bits, which is what lets the
  // destructor raise them again.
  data[0].effective &= ~kOverrides;
  dropped_ = capabilities(data, true);
}

// Must run on the thread that constructed the object, since it restores the calling thread's set.
// It does nothing if the drop did not succeed.
WithoutPermissionOverride::~WithoutPermissionOverride() {
  if (!dropped_) return;
  __user_cap_data_struct data[2] = {};
  if (!capabilities(data, false)) return;
  data[0].effective = saved_effective_;
  capabilities(data, true);
}

// The caller owns the returned descriptor. With zero levels it is that of `dir` itself; after a
// failure, the levels already made stay on disk.
int make_deep_directories(const std::string& dir, const std::string& name, int levels) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int i = 0; i < levels && fd >= 0; ++i) {
    const int parent = fd;
    // The parent is closed only after the child is opened from it, so at most two descriptors are
    // held however deep the tree. An existing `name` makes mkdirat fail, and the -1 ends the loop.
    fd = ::mkdirat(parent, name.c_str(), 0755) == 0 ? ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                                    : -1;
    ::close(parent);
  }
  return fd;
}

}  // namespace tamble::test
