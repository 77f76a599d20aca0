#include "game/app/frameschedule.h"

void FrameSchedule::Start(uint64_t now) {
  m_start = now;
  m_slot = 0;
  m_started = true;
}

// The slots lie at most a slot and a microsecond of rounding apart, so a slot
// further ahead of `now` than that means the clock went back (a test's tick
// count that wrapped); waiting for it could take hours.
void FrameSchedule::Advance(uint64_t now) {
  ++m_slot;
  if (now > Due() + kSlotMicroseconds || Due() > now + kSlotMicroseconds + 1) Start(now);
}

// Here m_slot counts the slots taken: slot m_slot is the next to take.
bool FrameSchedule::TakeSlot(uint64_t now) {
  constexpr uint64_t kWakeJitter = 1000;
  constexpr uint64_t kMostBehind = 2;
  if (!m_started || now < m_start) Start(now);
  const uint64_t begun = (now - m_start + kWakeJitter) * kSlotsPerSecond / 1000000 + 1;
  if (m_slot >= begun) return false;
  // Far behind, all but the last missed slot go, so that a call that comes
  // soon after this one still finds a slot.
  if (begun - m_slot > kMostBehind) m_slot = begun - kMostBehind;
  ++m_slot;
  return true;
}
