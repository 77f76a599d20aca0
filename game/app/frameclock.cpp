/*
 * Counts frames and turns the count into milliseconds for the engine's tick source.
 */
#include "game/app/frameclock.h"

#include "orvix/platform/platform.h"

bool FrameClock::s_installed = false;
uint64_t FrameClock::s_frames = 0;

void FrameClock::Install() {
  s_frames = 0;
  s_installed = true;
  Orvix::SetTickSource(Now);
}

void FrameClock::Uninstall() {
  s_installed = false;
  Orvix::SetTickSource(nullptr);
}

uint32_t FrameClock::Now() {
  // The count is rounded to the nearest millisecond: frame 1 gives 1030 / 60 = 17, frame 2 gives
  // 2030 / 60 = 33.
  return static_cast<uint32_t>((s_frames * 1000 + kFramesPerSecond / 2) / kFramesPerSecond);
}
