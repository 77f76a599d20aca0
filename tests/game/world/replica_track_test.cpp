// The replica's track: places between states, a short run past the newest,
// jumps shown at once, and the clock that chooses the display tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "game/world/replicaclock.h"
#include "game/world/replicatrack.h"

namespace {

// A walk to the right at 2 pixels a tick, a state every second tick.
ReplicaTrack WalkRight(int lastTick) {
  ReplicaTrack track;
  for (int tick = 0; tick <= lastTick; tick += 2) track.Add(tick, Vec2(100.0f + 2.0f * tick, 50.0f));
  return track;
}

}  // namespace

TEST(ReplicaTrack, PlacesBetweenStatesBeforeTheOldestAndPastTheNewest) {
  const ReplicaTrack track = WalkRight(10);
  struct Case {
    double tick;
    float x;
  } const cases[] = {
      {-5.0, 100.0f},  // before the oldest: the oldest
      {0.0, 100.0f},  {1.0, 102.0f},  {3.5, 107.0f},
      {10.0, 120.0f}, {13.0, 126.0f},  // past the newest it goes on as it moved
      {16.0, 132.0f},                  // for at most 6 ticks
      {40.0, 132.0f},                  // and then holds
  };
  for (const Case& c : cases) {
    const Vec2 at = track.At(c.tick);
    EXPECT_FLOAT_EQ(at.x, c.x) << "tick " << c.tick;
    EXPECT_FLOAT_EQ(at.y, 50.0f) << "tick " << c.tick;
  }
  EXPECT_EQ(track.NewestTick(), 10.0);
}

TEST(ReplicaTrack, EmptyOlderAndRepeatedTicks) {
  ReplicaTrack track;
  EXPECT_TRUE(track.Empty());
  EXPECT_EQ(track.At(3.0), Vec2());
  track.Add(5.0, Vec2(10.0f, 10.0f));
  EXPECT_EQ(track.At(100.0), Vec2(10.0f, 10.0f));  // one state: nothing to go on from
  track.Add(4.0, Vec2(90.0f, 90.0f));              // older than the newest: ignored
  track.Add(5.0, Vec2(12.0f, 10.0f));              // the same tick: replaced
  EXPECT_EQ(track.At(5.0), Vec2(12.0f, 10.0f));
  track.Add(7.0, Vec2(16.0f, 10.0f));
  EXPECT_EQ(track.At(6.0), Vec2(14.0f, 10.0f));
  track.Clear();
  EXPECT_TRUE(track.Empty());
}

// Stairs, spawns far away and knock-backs are shown at once: no slide
// across the room, and no run-on past the new place.
TEST(ReplicaTrack, AFastMoveIsShownAtOnceAtItsTick) {
  struct Case {
    const char* what;
    Vec2 to;
  } const cases[] = {
      {"stairs", Vec2(400.0f, 300.0f)},
      {"knocked back a tile", Vec2(108.0f + 32.0f, 50.0f)},
  };
  for (const Case& c : cases) {
    ReplicaTrack track = WalkRight(4);
    track.Add(6.0, c.to);
    EXPECT_EQ(track.At(5.9), Vec2(108.0f, 50.0f)) << c.what;
    EXPECT_EQ(track.At(6.0), c.to) << c.what;
    EXPECT_EQ(track.At(9.0), c.to) << c.what;
  }
}

TEST(ReplicaTrack, KeepsTheNewestStatesWhenFull) {
  const ReplicaTrack track = WalkRight(2 * (ReplicaTrack::kCapacity + 10));
  const double oldestKept = 2.0 * 10 + 2.0;
  EXPECT_FLOAT_EQ(track.At(0.0).x, 100.0f + 2.0f * static_cast<float>(oldestKept));
  EXPECT_FLOAT_EQ(track.At(oldestKept + 1.0).x, 100.0f + 2.0f * static_cast<float>(oldestKept + 1.0));
}

namespace {

constexpr double kTick = ReplicaClock::kTickSeconds;

// Runs a clock from frame `first` to `last` (one tick each), the peer's
// tick n arriving at `arrival(n)` seconds; returns the largest and smallest
// display step per frame, in ticks, leaving out the first second.
struct Steps {
  double largest = 0.0;
  double smallest = 1e9;
};
template <typename Arrival>
Steps RunClock(ReplicaClock& clock, int first, int last, Arrival arrival, int* nextTick) {
  Steps steps;
  for (int frame = first; frame < last; ++frame) {
    const double now = frame * kTick;
    while (arrival(*nextTick) <= now) {
      clock.OnPeerTick(now);
      ++*nextTick;
    }
    const double before = clock.DisplayTick();
    clock.Advance(now, kTick);
    if (frame > first + 60) {
      steps.largest = std::max(steps.largest, clock.DisplayTick() - before);
      steps.smallest = std::min(steps.smallest, clock.DisplayTick() - before);
    }
  }
  return steps;
}

}  // namespace

// With 150 ms of delay and 30 ms of jitter the display runs at an even pace
// (about 5 % off at most), behind the newest tick by the spread and three ticks, so
// the next state is there when it is drawn.
TEST(ReplicaClock, FollowsAJitteryLinkAtAnEvenPace) {
  ReplicaClock clock;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> jitter(0.0, 0.030);
  double arrivals[1000] = {};
  for (int tick = 1; tick < 1000; ++tick) {
    // Order is kept, as on a stream: a tick never overtakes the one before.
    arrivals[tick] = std::max(tick * kTick + 0.150 + jitter(random), arrivals[tick - 1]);
  }
  int nextTick = 1;
  auto arrival = [&](int tick) { return arrivals[tick]; };
  RunClock(clock, 0, 300, arrival, &nextTick);  // the spread is learnt
  const Steps steps = RunClock(clock, 300, 900, arrival, &nextTick);
  // The pace measured from jittery arrivals is off by a little more.
  const double offPace = ReplicaClock::kMaxDriftShare + 0.01;
  EXPECT_LE(steps.largest, 1.0 + offPace);
  EXPECT_GE(steps.smallest, 1.0 - offPace);
  EXPECT_GE(clock.DelayTicks(), ReplicaClock::kBaseDelayTicks + 1.0);
  EXPECT_LE(clock.DisplayTick(), clock.PeerTicks() - 1.5);
  EXPECT_GE(clock.DisplayTick(), clock.PeerTicks() - clock.DelayTicks() - 1.0);
}

// During a stall the display goes no further than the newest tick and
// holds; once the burst of states arrives it catches up within 250 ms,
// never more than a stall's worth in one frame.
TEST(ReplicaClock, HoldsInAStallAndCatchesUpSmoothly) {
  ReplicaClock clock;
  int nextTick = 1;
  auto steady = [](int tick) { return tick * kTick + 0.050; };
  RunClock(clock, 0, 300, steady, &nextTick);
  const double beforeStall = clock.DisplayTick();
  // 400 ms without a tick.
  RunClock(
      clock, 300, 324, [](int) { return 1e9; }, &nextTick);
  EXPECT_LE(clock.DisplayTick(), clock.PeerTicks());
  EXPECT_GT(clock.DisplayTick(), beforeStall);
  // The burst, then steady ticks again.
  int frame = 324;
  double largestStep = 0.0;
  int framesToCatchUp = -1;
  for (; frame < 420; ++frame) {
    const double now = frame * kTick;
    while (steady(nextTick) <= now) {
      clock.OnPeerTick(now);
      ++nextTick;
    }
    const double before = clock.DisplayTick();
    clock.Advance(now, kTick);
    largestStep = std::max(largestStep, clock.DisplayTick() - before);
    const double aim = clock.PeerTicks() - clock.DelayTicks();
    if (framesToCatchUp < 0 && clock.DisplayTick() >= aim - 1.0) framesToCatchUp = frame - 324;
  }
  EXPECT_GE(framesToCatchUp, 0);
  EXPECT_LE(framesToCatchUp, 15);  // 250 ms
  EXPECT_LE(largestStep, 4.0);     // no jump: a stall of 24 ticks over at least 6 frames
}

// A peer whose ticks come 45 times a second (one that skips some) is
// followed too: the clock measures the pace instead of assuming it.
TEST(ReplicaClock, FollowsAPeerOfSlowerTicks) {
  ReplicaClock clock;
  int nextTick = 1;
  const double peerTick = 1.0 / 45.0;
  auto arrival = [&](int tick) { return tick * peerTick + 0.050; };
  RunClock(clock, 0, 300, arrival, &nextTick);
  const Steps steps = RunClock(clock, 300, 600, arrival, &nextTick);
  const double pace = kTick / peerTick;  // peer ticks per frame
  EXPECT_NEAR(steps.largest, pace, pace * ReplicaClock::kMaxDriftShare);
  EXPECT_NEAR(steps.smallest, pace, pace * ReplicaClock::kMaxDriftShare);
  EXPECT_LE(clock.DisplayTick(), clock.PeerTicks() - 1.5);
  EXPECT_GE(clock.DisplayTick(), clock.PeerTicks() - clock.DelayTicks() - 1.0);
}

// A peer whose frames come unevenly (its things move by each frame's own
// time) and that says when its states' places were: a walk of 3 px a
// frame drawn a tick a frame moves 3 px every frame, where placing the
// states on the even grid of ticks made steps of up to 1.4 times that. A
// long frame of the peer's, which skips ticks, keeps its time too; a time
// too far on or back, or none, is the next tick. The peer's own count of
// ticks is found again between its states.
TEST(ReplicaClock, StatesArePlacedAtTheTimeTheyHold) {
  const double frameMs[] = {16.7, 19.0, 14.3, 16.7, 21.0, 12.4, 16.7, 16.7, 18.5, 14.9};
  ReplicaClock clock;
  ReplicaTrack evenGrid;
  ReplicaTrack timed;
  double peerSeconds = 40.0;  // its game had run a while before the connection
  for (int tick = 1; tick <= 30; ++tick) {
    peerSeconds += frameMs[tick % 10] / 1000.0;
    if (tick == 20) peerSeconds += 2.0 / 60.0;  // a frame three ticks long
    const Vec2 at(3.0f * static_cast<float>(peerSeconds * 60.0), 10.0f);
    clock.OnPeerTick(tick * ReplicaClock::kTickSeconds);
    clock.NoteStateTime(peerSeconds);
    evenGrid.Add(clock.PeerTicks(), at);
    timed.Add(clock.StateTick(), at);
  }
  float largestOnGrid = 0.0f;
  for (double tick = 12.0; tick < 30.0; tick += 0.5) {
    EXPECT_NEAR(timed.At(tick + 1.0).x - timed.At(tick).x, 3.0f, 0.02f) << tick;
    largestOnGrid = std::max(largestOnGrid, evenGrid.At(tick + 1.0).x - evenGrid.At(tick).x);
  }
  EXPECT_GT(largestOnGrid, 6.0f) << "on the grid the uneven frames and the long one show";

  const double last = clock.StateTick();
  const double beforeLast = last - frameMs[0] / 1000.0 / ReplicaClock::kTickSeconds;
  EXPECT_NEAR(clock.PeerTickAt(last), 30.0, 1e-9);
  EXPECT_NEAR(clock.PeerTickAt(beforeLast), 29.0, 1e-9);
  EXPECT_NEAR(clock.PeerTickAt((last + beforeLast) / 2.0), 29.5, 1e-9);
  EXPECT_NEAR(clock.PeerTickAt(last + 2.0), 32.0, 1e-9) << "past the newest, a tick a tick";

  const double tooFar = (ReplicaClock::kMaxStateGapTicks + 1.0) * ReplicaClock::kTickSeconds;
  const double said[] = {peerSeconds + tooFar, peerSeconds - 1.0, std::nan("")};
  for (const double peerTime : said) {
    const double before = clock.StateTick();
    clock.OnPeerTick((clock.PeerTicks() + 1) * ReplicaClock::kTickSeconds);
    clock.NoteStateTime(peerTime);
    EXPECT_EQ(clock.StateTick(), before + 1.0) << peerTime;
  }
  // Counted on from the time said last.
  clock.OnPeerTick((clock.PeerTicks() + 1) * ReplicaClock::kTickSeconds);
  clock.NoteStateTime(peerSeconds - 1.0 + 1.5 / 60.0);
  EXPECT_NEAR(clock.StateTick(), last + 3.5, 1e-9);
}
