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

std::expected<Bytes, IoError> zstd_frame(std::span<const std::uint8_t> input) {
  // A context per call: at level 19 its tables grow with the input (to tens
  // of megabytes), and a context kept per thread would hold them for good.
  std::unique_ptr<ZSTD_CCtx, CCtxFree> context(ZSTD_createCCtx());
  if (!context) return std::unexpected(IoError::from_errno(ENOMEM));
  ZSTD_CCtx* cctx = context.get();
  for (const auto& [parameter, value] : {
           std::pair{ZSTD_c_compressionLevel, kZstdLevel},
           // Set, not left to the level: the limit holds whatever the
           // library's tables say. Small inputs still get a smaller window.
           std::pair{ZSTD_c_windowLog, kZstdMaxWindowLog},
           std::pair{ZSTD_c_contentSizeFlag, 1},
           std::pair{ZSTD_c_checksumFlag, 1},
           std::pair{ZSTD_c_nbWorkers, 0},
       }) {
    const std::size_t set = ZSTD_CCtx_setParameter(cctx, parameter, value);
    if (ZSTD_isError(set)) return std::unexpected(zstd_error(set));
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

std::expected<Bytes, IoError> zstd_compress(std::span<const std::uint8_t> input) {
  try {
    return zstd_frame(input);
  } catch (const std::bad_alloc&) {
    return std::unexpected(IoError::from_errno(ENOMEM));
  }
}

}  // namespace tamble
