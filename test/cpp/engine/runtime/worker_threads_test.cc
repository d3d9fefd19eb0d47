/*
 * Feeds worker_threads_from() the values a TAMBLE_WORKER_THREADS setting could hold, and checks
 * both the worker count and the exact diagnostic, which is empty whenever the value is accepted or
 * unset.
 */
#include "engine/runtime/worker_threads.h"

#include <gtest/gtest.h>

namespace tamble {
namespace {

TEST(WorkerThreads, ValuesAndDiagnostics) {
  // The tail shared by all diagnostics. It begins with the backtick that closes the quoted setting
  // each case opens.
  const std::string ignored = "`: expected a whole number from 1 to 1024\n";
  struct Case {
    // nullopt stands for an unset variable, which passes silently, while an empty string is a set
    // value and is diagnosed.
    std::optional<std::string_view> value;
    std::optional<std::size_t> workers;
    // The value is quoted as given, blanks included, but a byte such as 0xff appears escaped as
    // \xFF.
    std::string diagnostics;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, ""},
      {"4", 4, ""},
      // Blanks on either side are treated alike.
      {" 4", 4, ""},
      {"4 ", 4, ""},
      {"\t4\n", 4, ""},
      {"1", 1, ""},
      {"1024", 1024, ""},
      {"0", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"0\"" + ignored},
      {"1025", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"1025\"" + ignored},
      {"", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"\"" + ignored},
      {" ", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\" \"" + ignored},
      {"+4", 4, ""},
      {"+", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"+\"" + ignored},
      {"++4", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"++4\"" + ignored},
      {"-4", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"-4\"" + ignored},
      {"4x", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"4x\"" + ignored},
      {"4 4", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"4 4\"" + ignored},
      {"99999999999999999999999", std::nullopt,
       "Ignoring `TAMBLE_WORKER_THREADS=\"99999999999999999999999\"" + ignored},
      {"\xff", std::nullopt, "Ignoring `TAMBLE_WORKER_THREADS=\"\\xFF\"" + ignored},
  };
  for (const Case& c : cases) {
    const WorkerThreadsSetting setting = worker_threads_from(c.value);
    EXPECT_EQ(setting.workers, c.workers) << c.value.value_or("(unset)");
    EXPECT_EQ(setting.diagnostics, c.diagnostics) << c.value.value_or("(unset)");
  }
}

}  // namespace
}  // namespace tamble
