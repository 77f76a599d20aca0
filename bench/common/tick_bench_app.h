// What the benchmarks that run the world's passes themselves share: the
// thread's CPU clock and the application without the engine's frame loop.
#pragma once

#include <ctime>

#include "game/app/frameclock.h"
#include "game/app/testapp.h"
#include "game/world/entitytypes.h"

namespace prael_bench {

// Every kind of monster, spawned in turn by the benchmarks that fill a world.
constexpr int32_t kMonsterKinds[] = {TYPE_PELVOK_BLUE, TYPE_PELVOK_RED, TYPE_GORRIT_RED,
                                     TYPE_GORRIT_BLUE, TYPE_SKELETON,   TYPE_BAT_BLUE,
                                     TYPE_BAT_RED,     TYPE_SNAKE,      TYPE_MURLA};

inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The bench steps the clock and runs the world itself.
class BenchApp : public CTestApp {
 public:
  void NextFrame() {
    FrameClock::Advance();
    UpdateTimeKey();
  }
};

}  // namespace prael_bench
