#include "engine/runtime/memory_admission.h"

#include <gtest/gtest.h>

#include <memory>

namespace tamble {
namespace {

using Refusal = MemoryAdmission::Refusal;

std::expected<MemoryGrant, Refusal> ask(MemoryAdmission& admission, std::uint64_t estimate) {
  return admission.admit(estimate, [] { return [] {}; });
}

TEST(MemoryAdmission, GrantsWhileTheJobsInFlightFitAndGiveBackWhenGone) {
  MemoryAdmission admission(100);
  EXPECT_EQ(ask(admission, 101).error(), Refusal::TooLarge);
  auto sixty = ask(admission, 60);
  ASSERT_TRUE(sixty);
  EXPECT_EQ(ask(admission, 41).error(), Refusal::Wait);
  {
    auto forty = ask(admission, 40);
    ASSERT_TRUE(forty);
    EXPECT_EQ(ask(admission, 1).error(), Refusal::Wait);
    EXPECT_EQ(admission.in_flight(), 100u);
  }
  EXPECT_EQ(admission.in_flight(), 60u);
  MemoryGrant moved = std::move(*sixty);
  sixty->reset();
  EXPECT_EQ(admission.in_flight(), 60u);
  moved.reset();
  EXPECT_EQ(admission.in_flight(), 0u);
  EXPECT_TRUE(ask(admission, 100));

  MemoryAdmission unlimited;
  auto huge = ask(unlimited, UINT64_MAX - 1);
  EXPECT_TRUE(huge);
  EXPECT_TRUE(ask(unlimited, 1));
}

// Two runs ask the one admission: the second waits for the first's grant,
// is woken once when it is given back, and fits then. A budget read while
// something is in flight is not taken.
TEST(MemoryAdmission, RunsSideBySideWaitForEachOther) {
  MemoryAdmission admission(1000);
  auto first = ask(admission, 700);
  ASSERT_TRUE(first);
  admission.offer_budget(5000);
  EXPECT_EQ(admission.budget(), 1000u);

  int woken = 0;
  std::expected<MemoryGrant, Refusal> second = std::unexpected(Refusal::Wait);
  auto wake = [&] {
    ++woken;
    second = ask(admission, 700);
  };
  EXPECT_EQ(admission.admit(700, [&] { return wake; }).error(), Refusal::Wait);
  EXPECT_EQ(admission.waiting(), 1u);
  first->reset();
  EXPECT_EQ(woken, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(admission.in_flight(), 700u);
  second->reset();
  EXPECT_EQ(woken, 1);

  admission.offer_budget(5000);
  EXPECT_EQ(admission.budget(), 5000u);
}

// A job moves itself into its wake only to wait; a closed admission drops
// its waiters and wakes nobody.
TEST(MemoryAdmission, AWakeIsMadeOnlyToWaitAndDroppedOnClose) {
  MemoryAdmission admission(100);
  auto job = std::make_shared<int>(7);
  auto make_wake = [&job] { return [job = std::move(job)] {}; };
  EXPECT_EQ(admission.admit(101, make_wake).error(), Refusal::TooLarge);
  auto held = admission.admit(100, make_wake);
  ASSERT_TRUE(held && job);
  EXPECT_EQ(admission.admit(1, make_wake).error(), Refusal::Wait);
  ASSERT_FALSE(job);
  EXPECT_EQ(admission.waiting(), 1u);

  bool dropped = false;
  struct Witness {
    bool* dropped;
    ~Witness() { *dropped = true; }
  };
  EXPECT_EQ(admission.admit(1, [&] { return [witness = std::make_shared<Witness>(&dropped)] {}; }).error(),
            Refusal::Wait);
  admission.close();
  EXPECT_TRUE(dropped);
  EXPECT_EQ(admission.waiting(), 0u);
  bool called = false;
  EXPECT_EQ(admission.admit(1, [&] { return [&called] { called = true; }; }).error(), Refusal::Wait);
  held->reset();
  EXPECT_FALSE(called);
  EXPECT_EQ(admission.in_flight(), 0u);
}

// Under a memory cgroup, what other processes took since the budget was
// read is room the cgroup no longer leaves: a job waits for its own runs'
// grants while they leave too little, and with nothing of its own in
// flight it fails at once. A budget bound by something else is not lowered
// by a cgroup with room to spare. A later pass's start takes a new reader.
TEST(MemoryAdmission, TheCgroupsRoomAsOtherProcessesLeaveIt) {
  MemoryAdmission admission(1000, std::chrono::seconds(0));
  std::uint64_t cgroup = 5000;
  admission.offer_budget(1000, [&cgroup] { return cgroup; });
  auto first = ask(admission, 600);
  ASSERT_TRUE(first);
  cgroup = 700;
  EXPECT_TRUE(ask(admission, 100));
  bool woken = false;
  EXPECT_EQ(admission.admit(200, [&] { return [&woken] { woken = true; }; }).error(), Refusal::Wait);
  EXPECT_FALSE(woken);
  first->reset();
  EXPECT_TRUE(woken);
  auto second = ask(admission, 600);
  ASSERT_TRUE(second);
  second->reset();
  cgroup = 100;
  EXPECT_EQ(ask(admission, 200).error(), Refusal::TooLarge);
  EXPECT_TRUE(ask(admission, 100));

  admission.offer_budget(1000, [] { return UINT64_MAX; });
  EXPECT_TRUE(ask(admission, 1000));
}

}  // namespace
}  // namespace tamble
