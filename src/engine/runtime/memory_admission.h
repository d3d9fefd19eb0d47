// The memory that the jobs in flight of every run of the process take, by
// estimate, against one budget.
//
// One admission belongs to the runtime, so the runs of a process share it:
// two runs side by side no longer each budget from the same free memory. A
// job (a file, or a part of one) asks with its own estimate and holds a
// MemoryGrant while it runs; a job that does not fit beside the others
// waits until a grant is given back, and one that cannot fit even alone is
// refused at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace tamble {

class MemoryAdmission;

// The estimate of one admitted job, given back when the grant is reset or
// destroyed. Move-only; an empty grant gives back nothing.
class MemoryGrant {
 public:
  MemoryGrant() = default;
  MemoryGrant(MemoryGrant&& other) noexcept
      : admission_(std::exchange(other.admission_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
  MemoryGrant& operator=(MemoryGrant&& other) noexcept;
  MemoryGrant(const MemoryGrant&) = delete;
  MemoryGrant& operator=(const MemoryGrant&) = delete;
  ~MemoryGrant() { reset(); }

  // Any thread. Gives the estimate back (waking the jobs that wait for
  // room) and leaves the grant empty.
  void reset();

  std::uint64_t bytes() const { return bytes_; }
  // The admission it came from; null for an empty grant.
  MemoryAdmission* admission() const { return admission_; }

 private:
  friend class MemoryAdmission;
  MemoryGrant(MemoryAdmission* admission, std::uint64_t bytes) : admission_(admission), bytes_(bytes) {}

  MemoryAdmission* admission_ = nullptr;
  std::uint64_t bytes_ = 0;
};

// Thread-safe. The budget is set by each pass's start from what the system
// says then (memory_budget.h); it replaces the last one only while nothing is
// in flight, because a reading taken meanwhile would count the memory of
// the jobs in flight twice. For a single run that is every pass's start.
//
// Under a memory cgroup the pass also hands over the budget that the cgroup
// leaves now (`cgroup_budget`: its room at the start, less what other
// processes there have taken since), read again at an admission when the
// last reading is older than `reading_age`: a job fits the least of the two.
class MemoryAdmission {
 public:
  enum class Refusal {
    Wait,      // it fits once others are given back; `wake` will be called
    TooLarge,  // it cannot fit even alone
  };
  // Called once, on the thread that gives back a grant, after room was
  // made (the job asks again then); never under a lock of the admission's.
  using Wake = std::move_only_function<void()>;

  using CgroupBudget = std::function<std::uint64_t()>;

  explicit MemoryAdmission(std::uint64_t budget = UINT64_MAX,
                           std::chrono::steady_clock::duration reading_age = std::chrono::milliseconds(10))
      : budget_(budget), reading_age_(reading_age) {}
  MemoryAdmission(const MemoryAdmission&) = delete;
  MemoryAdmission& operator=(const MemoryAdmission&) = delete;

  // Any thread: a pass's start, with the budget read just before and, under
  // a memory cgroup, the reader of the cgroup's budget from then on.
  void offer_budget(std::uint64_t budget, CgroupBudget cgroup_budget = {});

  // Any thread. A grant of `estimate` when it fits beside the jobs in
  // flight; else Wait (something in flight will be given back: the Wake
  // that `make_wake()` returns is kept, to be called once room was made) or
  // TooLarge (it exceeds the budget itself). `make_wake` runs only on Wait,
  // under the admission's lock, so that no grant given back meanwhile goes
  // unseen; the job that asks may move itself into its Wake there.
  template <typename MakeWake>
  std::expected<MemoryGrant, Refusal> admit(std::uint64_t estimate, MakeWake&& make_wake) {
    std::lock_guard lock(mutex_);
    const std::optional<Refusal> refusal = refusal_locked(estimate);
    if (!refusal) return MemoryGrant(this, estimate);
    if (*refusal == Refusal::Wait && !closed_) waiting_.emplace_back(make_wake());
    return std::unexpected(*refusal);
  }

  // Runs on the thread that shuts the runtime down, once no thread of it
  // runs: drops the jobs still waiting, unwoken; grants given back later
  // wake nothing.
  void close();

  std::uint64_t budget() const;
  std::uint64_t in_flight() const;
  std::size_t waiting() const;

 private:
  friend class MemoryGrant;
  // Counts `estimate` in when it fits, else says why not.
  std::optional<Refusal> refusal_locked(std::uint64_t estimate);
  void release(std::uint64_t bytes);

  mutable std::mutex mutex_;
  std::uint64_t budget_;         // guarded by mutex_
  std::uint64_t in_flight_ = 0;  // guarded by mutex_
  const std::chrono::steady_clock::duration reading_age_;
  CgroupBudget cgroup_budget_;                       // guarded by mutex_
  std::uint64_t cgroup_reading_ = UINT64_MAX;        // guarded by mutex_: the last reading
  std::chrono::steady_clock::time_point read_at_{};  // guarded by mutex_
  std::vector<Wake> waiting_;                        // guarded by mutex_
  bool closed_ = false;                              // guarded by mutex_
};

}  // namespace tamble
