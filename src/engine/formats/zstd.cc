#include "engine/formats/zstd.h"

// For the estimate of a context's size.
#define ZSTD_STATIC_LINKING_ONLY
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <string>

namespace tamble {
namespace {

struct CCtxFree {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
};

IoError zstd_error(std::size_t code) {
  if (ZSTD_getErrorCode(code) == ZSTD_error_memory_allocation) return IoError::from_errno(ENOMEM);
  return IoError::custom(IoErrorKind::Other, std::string("zstd: ") + ZSTD_getErrorName(code));
}

std::expected<Bytes, IoError> zstd_frame(std::span<const std::uint8_t> input,
                                         std::span<const std::uint8_t> dictionary = {}) {
  // A context per call: at level 19 its tables grow with the input (to tens
  // of megabytes), and a context kept per thread would hold them for good.
  std::unique_ptr<ZSTD_CCtx, CCtxFree> context(ZSTD_createCCtx());
  if (!context) return std::unexpected(IoError::from_errno(ENOMEM));
  ZSTD_CCtx* cctx = context.get();
  for (const auto& [parameter, value] : {
           std::pair{ZSTD_c_compressionLevel, kZstdLevel},
           // Set, not left to the level: the limit holds whatever the
           // library's tables say. Small inputs still get a smaller window.
           std::pair{ZSTD_c_windowLog,
                     dictionary.empty() ? kZstdMaxWindowLog : zstd_dictionary_window_log(dictionary.size())},
           std::pair{ZSTD_c_contentSizeFlag, 1},
           std::pair{ZSTD_c_checksumFlag, 1},
           std::pair{ZSTD_c_nbWorkers, 0},
       }) {
    const std::size_t set = ZSTD_CCtx_setParameter(cctx, parameter, value);
    if (ZSTD_isError(set)) return std::unexpected(zstd_error(set));
  }

  if (!dictionary.empty()) {
    // Raw content: a dictionary file that begins with zstd's own magic is
    // still taken as plain bytes, as a browser takes it.
    const std::size_t referenced =
        ZSTD_CCtx_refPrefix_advanced(cctx, dictionary.data(), dictionary.size(), ZSTD_dct_rawContent);
    if (ZSTD_isError(referenced)) return std::unexpected(zstd_error(referenced));
  }
  const std::size_t bound = ZSTD_compressBound(input.size());
  if (ZSTD_isError(bound))
    return std::unexpected(IoError::custom(IoErrorKind::InvalidInput, "input too large for zstd"));
  // Bytes grow without zero-fill: only the pages the frame uses get touched.
  Bytes out(bound);
  const std::size_t size = ZSTD_compress2(cctx, out.data(), out.size(), input.data(), input.size());
  if (ZSTD_isError(size)) return std::unexpected(zstd_error(size));
  out.resize(size);
  return out;
}

}  // namespace

std::size_t zstd_state_estimate(std::size_t size) {
  ZSTD_compressionParameters parameters = ZSTD_getCParams(kZstdLevel, std::max<std::size_t>(size, 1), 0);
  // (A size of 0 would mean "unknown" and give the largest tables.)
  parameters.windowLog = std::min<unsigned>(parameters.windowLog, kZstdMaxWindowLog);
  return ZSTD_estimateCCtxSize_usingCParams(parameters);
}

int zstd_dictionary_window_log(std::size_t dictionary_size) {
  // Clients accept max(8 MiB, 1.25 x the dictionary): 2^log stays within it.
  const std::uint64_t limit = zstd_dictionary_window_limit(dictionary_size);
  int log = kZstdMaxWindowLog;
  while (log < 27 && (std::uint64_t{1} << (log + 1)) <= limit) ++log;
  return log;
}

std::uint64_t zstd_dictionary_window_limit(std::size_t dictionary_size) {
  return std::max<std::uint64_t>(std::uint64_t{1} << 23, std::uint64_t{dictionary_size} + dictionary_size / 4);
}

std::size_t zstd_dictionary_state_estimate(std::size_t dictionary_size, std::size_t size) {
  ZSTD_compressionParameters parameters =
      ZSTD_getCParams(kZstdLevel, std::max<std::size_t>(size, 1), std::max<std::size_t>(dictionary_size, 1));
  parameters.windowLog =
      std::min<unsigned>(parameters.windowLog, static_cast<unsigned>(zstd_dictionary_window_log(dictionary_size)));
  // The tables also index the dictionary, which the context copies in.
  return ZSTD_estimateCCtxSize_usingCParams(parameters) + dictionary_size;
}

std::expected<Bytes, IoError> zstd_compress_with_dictionary(std::span<const std::uint8_t> input,
                                                            std::span<const std::uint8_t> dictionary) {
  try {
    return zstd_frame(input, dictionary);
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

std::expected<Bytes, IoError> zstd_compress(std::span<const std::uint8_t> input) {
  try {
    return zstd_frame(input);
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

std::string zstd_version() { return std::string("zstd-") + ZSTD_versionString(); }

}  // namespace tamble
