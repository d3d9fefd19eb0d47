#include "engine/compress_file.h"

#include "engine/encoders.h"
#include "engine/file_io.h"

#include <asio/defer.hpp>
#include <asio/post.hpp>

#include <exception>
#include <utility>

namespace tamble {
namespace {

std::expected<Bytes, IoError> read_job(const std::string& path, bool is_root) {
  try {
    return read_file(path, is_root);
  } catch (const std::exception&) {
    return std::unexpected(IoError::custom("Other", "task panicked"));
  }
}

std::expected<void, IoError> write_job(const std::string& sibling, const Bytes& bytes) {
  try {
    return replace_file(sibling, bytes);
  } catch (const std::exception&) {
    return std::unexpected(IoError::custom("Other", "background task failed"));
  }
}

// From the compute pool, the end of a file goes back to the I/O pool, where
// its lane takes the next file.
void finish_on_io(BlockingPools pools, FileDone done, FileOutcome outcome) {
  asio::post(pools.io, [done = std::move(done), outcome = std::move(outcome)]() mutable {
    done(std::move(outcome));
  });
}

}  // namespace

std::string sibling_path(const std::string& path, CompressionType type) {
  std::string sibling = path;
  sibling += '.';
  sibling += extension(type);
  return sibling;
}

void compress_file(BlockingPools pools, std::string path, std::shared_ptr<const CompressionType> type, bool is_root,
                   FileDone done) {
  // Deferred: called from an I/O thread (a lane taking its next file), the
  // read runs on that same thread after the current job, without waking
  // another one.
  auto read = [pools, path = std::move(path), type = std::move(type), is_root, done = std::move(done)]() mutable {
    auto content = read_job(path, is_root);
    if (!content) return done({std::unexpected(std::move(content.error())), {}});
    // The content moves into the encoding job, which frees it as soon as the
    // encoding ends.
    auto encode = [pools, sibling = sibling_path(path, *type), type = std::move(type), input = std::move(*content),
                   done = std::move(done)]() mutable {
      std::expected<Bytes, IoError> encoded;
      try {
        encoded = compress_data(*type, input);
      } catch (const std::exception& e) {
        return finish_on_io(pools, std::move(done), {{}, e.what()});
      } catch (...) {
        return finish_on_io(pools, std::move(done), {{}, "unknown exception"});
      }
      Bytes().swap(input);
      if (!encoded) return finish_on_io(pools, std::move(done), {std::unexpected(std::move(encoded.error())), {}});
      auto write = [sibling = std::move(sibling), bytes = std::move(*encoded), done = std::move(done)]() mutable {
        auto written = write_job(sibling, bytes);
        Bytes().swap(bytes);
        done({std::move(written), {}});
      };
      asio::post(pools.io, std::move(write));
    };
    asio::post(pools.compute, std::move(encode));
  };
  asio::defer(pools.io, std::move(read));
}

}  // namespace tamble
