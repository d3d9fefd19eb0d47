#include "engine/runtime/memory_admission.h"

#include <algorithm>

namespace tamble {

MemoryGrant& MemoryGrant::operator=(MemoryGrant&& other) noexcept {
  if (this != &other) {
    reset();
    admission_ = std::exchange(other.admission_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void MemoryGrant::reset() {
  if (admission_ == nullptr) return;
  std::exchange(admission_, nullptr)->release(std::exchange(bytes_, 0));
}

void MemoryAdmission::offer_budget(std::uint64_t budget, CgroupBudget cgroup_budget) {
  std::lock_guard lock(mutex_);
  if (in_flight_ != 0) return;
  budget_ = budget;
  // Read at the same start as this budget: the two are taken together.
  cgroup_budget_ = std::move(cgroup_budget);
  cgroup_reading_ = UINT64_MAX;
  read_at_ = std::chrono::steady_clock::now();
}

std::optional<MemoryAdmission::Refusal> MemoryAdmission::refusal_locked(std::uint64_t estimate) {
  if (estimate > budget_) return Refusal::TooLarge;
  // Nothing in flight means the budget itself is the bound, and that was
  // checked: a job waits only for a grant that will be given back.
  if (estimate > budget_ - in_flight_) return Refusal::Wait;
  if (cgroup_budget_) {
    const auto now = std::chrono::steady_clock::now();
    const bool stale = now - read_at_ >= reading_age_;
    if (stale) {
      cgroup_reading_ = cgroup_budget_();
      read_at_ = now;
    }
    if (estimate > cgroup_reading_ - std::min(in_flight_, cgroup_reading_)) {
      // With nothing of ours in flight no grant will wake it: decided now,
      // on a reading of now.
      if (in_flight_ > 0) return Refusal::Wait;
      if (!stale) cgroup_reading_ = cgroup_budget_();
      read_at_ = now;
      if (estimate > cgroup_reading_) return Refusal::TooLarge;
    }
  }
  in_flight_ += estimate;
  return std::nullopt;
}

void MemoryAdmission::release(std::uint64_t bytes) {
  std::vector<Wake> woken;
  {
    std::lock_guard lock(mutex_);
    in_flight_ -= bytes;
    woken.swap(waiting_);
  }
  // Every waiting job asks again; those that still do not fit wait anew.
  for (Wake& wake : woken) wake();
}

void MemoryAdmission::close() {
  // Destroyed after the lock is released: what a wake owns may give back a
  // grant as it goes.
  std::vector<Wake> dropped;
  std::lock_guard lock(mutex_);
  closed_ = true;
  dropped.swap(waiting_);
}

std::uint64_t MemoryAdmission::budget() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

std::uint64_t MemoryAdmission::in_flight() const {
  std::lock_guard lock(mutex_);
  return in_flight_;
}

std::size_t MemoryAdmission::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace tamble
