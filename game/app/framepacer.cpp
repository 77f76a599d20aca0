#include "game/app/framepacer.h"

#include <chrono>
#include <thread>

#include "orvix/platform/platform.h"

namespace {

uint64_t ReadEngineClock() { return Orvix::GetMicroseconds(); }

uint64_t ReadWallClock() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void SleepThread(uint64_t microseconds) {
  std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

}  // namespace

FramePacer::FramePacer() : m_clock(ReadEngineClock), m_sleep(SleepThread) {}

FramePacer::FramePacer(MicrosecondClock clock, Sleeper sleeper) : m_clock(clock), m_sleep(sleeper) {}

FramePacer FramePacer::OnWallClock() { return FramePacer(ReadWallClock, SleepThread); }

void FramePacer::WaitForNextFrame() {
  uint64_t now = m_clock();
  if (!m_schedule.IsStarted()) {
    m_schedule.Start(now);
    return;
  }
  m_schedule.Advance(now);
  // A sleep ends no earlier than asked, so one sleep normally covers the
  // wait; the loop only guards against an early wake.
  for (; now < m_schedule.Due(); now = m_clock()) {
    if (m_wait == Wait::Sleep) m_sleep(m_schedule.Due() - now);
  }
}
