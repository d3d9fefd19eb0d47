/*
 * Turns the text of an environment variable into a worker count or a diagnostic: the value is
 * trimmed, parsed and range-checked, while an unset variable yields neither, which leaves the
 * choice to the caller's default.
 */
#include "engine/runtime/worker_threads.h"

#include "logging/debug_string.h"
#include "logging/sink.h"
#include "logging/standard_streams.h"

#include <charconv>
#include <cstdlib>

namespace tamble {
namespace {

constexpr char kVariable[] = "TAMBLE_WORKER_THREADS";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

WorkerThreadsSetting worker_threads_from(std::optional<std::string_view> value) {
  WorkerThreadsSetting setting;
  if (!value) return setting;
  std::string_view digits = trimmed(*value);
  // strtoul took a sign once; keep taking the plus.
  if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
  std::size_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // from_chars stops at the first character that is no digit, so `end` must be compared too: " +4
  // " gives 4, but "8x" parses as 8 with `end` before the x and is refused. A number too big for
  // size_t shows in `error`.
  if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() && n >= 1 &&
      n <= kMaxWorkerThreads) {
    setting.workers = n;
    return setting;
  }
  setting.diagnostics = "Ignoring `";
  setting.diagnostics += kVariable;
  setting.diagnostics += '=';
  logging::append_debug_string(setting.diagnostics, *value);
  setting.diagnostics += "`: expected a whole number from 1 to ";
  setting.diagnostics += std::to_string(kMaxWorkerThreads);
  setting.diagnostics += '\n';
  return setting;
}

std::optional<std::size_t> configured_worker_threads() {
  const char* value = std::getenv(kVariable);
  // A null pointer must not reach string_view, so unset becomes nullopt; a variable set to an
  // empty text is still a value and gets the diagnostic.
  WorkerThreadsSetting setting = worker_threads_from(value ? std::optional<std::string_view>(value) : std::nullopt);
  logging::write_best_effort(logging::standard_error(), setting.diagnostics);
  return setting.workers;
}

}  // namespace tamble
