// FrameSchedule: a grid of 60ths of a second on a microsecond clock. Slot n
// is due n / 60 s after the schedule started, computed from the start each
// time, so the slots never drift from the grid whatever the rounding of one
// of them. A schedule is used one of two ways: the frame pacer waits for its
// slots (Due, Advance), the network tick takes them as they begin
// (TakeSlot).
//
// A caller that falls behind does not run the missed slots in a burst: the
// pacer's schedule starts again, and TakeSlot drops all but one.
#pragma once

#include <cstdint>

class FrameSchedule {
 public:
  static constexpr uint64_t kSlotsPerSecond = 60;
  static constexpr uint64_t kSlotMicroseconds = 1000000 / kSlotsPerSecond;  // 16666, for tolerances

  bool IsStarted() const { return m_started; }
  // Slot 0 is `now`.
  void Start(uint64_t now);
  void Stop() { m_started = false; }
  // When the current slot is due.
  uint64_t Due() const { return m_start + m_slot * 1000000 / kSlotsPerSecond; }
  // On to the next slot; when `now` is already more than a whole slot past
  // that one (or the clock went back), the schedule starts again at `now`.
  void Advance(uint64_t now);
  // True, once per slot, when a slot has begun by `now` that no call has
  // taken yet (a slot counts as begun a millisecond early, the jitter of a
  // paced frame's wake-up). At most one slot a call, so calls that come
  // faster than the slots take one slot each as it begins; one that comes
  // more than two slots late takes one, leaves one for the next call and
  // drops the others.
  bool TakeSlot(uint64_t now);

 private:
  uint64_t m_start = 0;
  uint64_t m_slot = 0;
  bool m_started = false;
};
