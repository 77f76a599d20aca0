#include <gtest/gtest.h>

#include <vector>

#include "game/app/framepacer.h"

namespace {

// A microsecond clock that moves only when the pacer sleeps or a test
// advances it, and by one microsecond on every read while spinning.
uint64_t g_now = 0;
bool g_readsAdvance = false;
std::vector<uint64_t> g_sleeps;

uint64_t FakeClock() { return g_readsAdvance ? g_now++ : g_now; }
void FakeSleep(uint64_t microseconds) {
  g_sleeps.push_back(microseconds);
  g_now += microseconds;
}

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 1000000;
    g_readsAdvance = false;
    g_sleeps.clear();
  }
  // Runs `frames` frames that each work `workUs` before waiting; returns
  // when each frame started, the first one's included.
  std::vector<uint64_t> Play(int frames, uint64_t workUs) {
    std::vector<uint64_t> starts;
    for (int frame = 0; frame <= frames; ++frame) {
      pacer.WaitForNextFrame();
      starts.push_back(g_now);
      g_now += workUs;
    }
    return starts;
  }
  FramePacer pacer{FakeClock, FakeSleep};
};

}  // namespace

TEST_F(FramePacerTest, TheFirstFrameDoesNotWait) {
  pacer.WaitForNextFrame();
  EXPECT_EQ(g_now, 1000000u);
  EXPECT_TRUE(g_sleeps.empty());
}

// Whatever a frame's own work (below a frame's time), the n-th frame starts
// n / 60 s after the first, to the microsecond: ten seconds are 600 frames,
// not the 590 or fewer of a wait rounded to whole milliseconds.
TEST_F(FramePacerTest, TheNthFrameStartsNSixtiethsOfASecondAfterTheFirst) {
  for (const uint64_t workUs : {0u, 3000u, 16000u, 16666u}) {
    SetUp();
    FramePacer fresh(FakeClock, FakeSleep);
    pacer = fresh;
    const std::vector<uint64_t> starts = Play(600, workUs);
    for (size_t n = 0; n < starts.size(); ++n)
      ASSERT_EQ(starts[n] - starts[0], n * 1000000 / 60) << "frame " << n << ", work " << workUs;
    EXPECT_EQ(starts.back() - starts.front(), 10000000u);
  }
}

// A frame that overran its slot is followed at once by the next one when
// that is due, so the schedule catches up; one that overran by more than a
// whole frame drops the slots it missed instead of running them back to back.
TEST_F(FramePacerTest, ALateFrameCatchesUpWithoutABurst) {
  pacer.WaitForNextFrame();
  const uint64_t start = g_now;
  g_now += 20000;  // 3.3 ms into the next slot
  pacer.WaitForNextFrame();
  EXPECT_EQ(g_now - start, 20000u) << "the late frame does not wait";
  pacer.WaitForNextFrame();
  EXPECT_EQ(g_now - start, 33333u) << "its successor keeps the schedule";

  const uint64_t beforeStall = g_now;
  g_now += 50000;  // three frames' time
  pacer.WaitForNextFrame();
  const uint64_t afterStall = g_now;
  EXPECT_EQ(afterStall - beforeStall, 50000u);
  pacer.WaitForNextFrame();
  EXPECT_EQ(g_now - afterStall, 16666u) << "a whole frame after the stalled one, not a burst";
}

TEST_F(FramePacerTest, AClockThatJumpsBackNeverSleepsLongerThanAFrame) {
  pacer.WaitForNextFrame();
  g_now -= 500000;
  pacer.WaitForNextFrame();
  pacer.WaitForNextFrame();
  for (const uint64_t sleep : g_sleeps) EXPECT_LE(sleep, 16667u);
}

TEST_F(FramePacerTest, TheSpinningWaitNeverSleeps) {
  pacer.SetWait(FramePacer::Wait::Spin);
  g_readsAdvance = true;
  pacer.WaitForNextFrame();
  const uint64_t start = g_now;
  pacer.WaitForNextFrame();
  EXPECT_TRUE(g_sleeps.empty());
  EXPECT_GE(g_now - start, 16666u);
}
