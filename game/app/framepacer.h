// FramePacer: holds the game at 60 frames per second on a fixed schedule:
// the n-th frame starts n / 60 s after the first (see frameschedule.h),
// measured in microseconds, so the frames neither round to whole
// milliseconds nor drift. A frame that ran late is followed by the next one
// at its own time, which catches up; one that ran more than a whole frame
// late starts the schedule again rather than run the missed frames at once.
//
// The wait sleeps for the time that is left and checks the clock again on
// waking, instead of reading the clock in a tight loop, so a paced game uses
// a small part of one core. The spinning wait is kept as a mode for the
// benchmark that compares the two.
#pragma once

#include <cstdint>

#include "game/app/frameschedule.h"

class FramePacer {
 public:
  enum class Wait { Sleep, Spin };

  using MicrosecondClock = uint64_t (*)();
  using Sleeper = void (*)(uint64_t microseconds);

  // Reads Orvix::GetMicroseconds (which follows a test's tick source) and
  // sleeps the thread.
  FramePacer();
  // For tests: a clock and a sleep of their own.
  FramePacer(MicrosecondClock clock, Sleeper sleeper);
  // A pacer on the system's real clock, whatever clock the engine reads (the
  // frame clock of a repeatable game included).
  static FramePacer OnWallClock();

  void SetWait(Wait wait) { m_wait = wait; }
  Wait GetWait() const { return m_wait; }

  // Returns when the next frame is due (at once on the first call, and when
  // the frame is already late).
  void WaitForNextFrame();

 private:
  MicrosecondClock m_clock;
  Sleeper m_sleep;
  Wait m_wait = Wait::Sleep;
  FrameSchedule m_schedule;
};
