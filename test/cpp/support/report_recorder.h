// A progress observer for tests: keeps every report a pass gives it, from
// whichever thread.
#pragma once

#include "engine/pass/progress.h"

#include <mutex>
#include <vector>

namespace tamble::test {

class ReportRecorder final : public ProgressObserver {
 public:
  void report(ProgressReport report) override {
    std::lock_guard lock(mutex_);
    reports_.push_back(std::move(report));
  }
  std::vector<ProgressReport> reports() {
    std::lock_guard lock(mutex_);
    return reports_;
  }

 private:
  std::mutex mutex_;
  std::vector<ProgressReport> reports_;
};

}  // namespace tamble::test
