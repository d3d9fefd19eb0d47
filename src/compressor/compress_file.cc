/*
 * Chains three blocking jobs for one file, read, encode and write, each awaited before the next is
 * built from its result. A failure returned as a value ends the chain early as a CompressionError.
 * Exceptions from the two I/O jobs become such values too, while the encoding's are caught and
 * passed to fatal_stop.
 */
#include "compressor/compress_file.h"

#include "compressor/encoders.h"
#include "compressor/file_io.h"
#include "lib/fatal_stop.h"

#include <exception>
#include <utility>

namespace tamble {

std::string sibling_path(const std::string& path, CompressionType type) {
  std::string sibling = path;
  sibling += '.';
  sibling += extension(type);
  return sibling;
}

// Each job is a named local that is moved into run_blocking: g++ 12
// destroys a capturing lambda temporary inside a co_await expression twice.
asio::awaitable<std::expected<void, CompressionError>> compress_file(
    BlockingPools pools, std::string path, std::shared_ptr<const CompressionType> type, bool is_root) {
  std::expected<Bytes, IoError> content;
  try {
    auto read_job = [path, is_root] { return read_file(path, is_root); };
    content = co_await run_blocking(pools.io, std::move(read_job));
  } catch (const std::exception&) {
    // `content` starts out as a success with no bytes, so without this assignment a job that threw
    // would pass the check below as an empty file.
    content = std::unexpected(IoError::custom("Other", "task panicked"));
  }
  if (!content) co_return std::unexpected(CompressionError(std::move(content.error())));

  // The content moves into the job, which frees it when the encoding ends.
  std::expected<Bytes, IoError> encoded;
  std::string fault;
  try {
    // The job holds its own reference to `type`, so the pointee lives as long as the job does.
    auto encode_job = [type, input = std::move(*content)] { return compress_data(*type, input); };
    encoded = co_await run_blocking(pools.compute, std::move(encode_job));
  } catch (const std::exception& e) {
    fault = e.what();
  } catch (...) {
    fault = "unknown exception";
  }
  if (!fault.empty()) fatal_stop("encoding job failed: " + fault);
  if (!encoded) co_return std::unexpected(CompressionError(std::move(encoded.error())));

  std::expected<void, IoError> written;
  try {
    // The read job took a copy of `path`, so it is still intact here for naming the sibling.
    auto write_job = [sibling = sibling_path(path, *type), bytes = std::move(*encoded)] {
      return replace_file(sibling, bytes);
    };
    written = co_await run_blocking(pools.io, std::move(write_job));
  } catch (const std::exception&) {
    written = std::unexpected(IoError::custom("Other", "background task failed"));
  }
  if (!written) co_return std::unexpected(CompressionError(std::move(written.error())));
  co_return std::expected<void, CompressionError>{};
}

}  // namespace tamble
