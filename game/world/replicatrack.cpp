/*
 * Holds recent timed positions in a fixed ring of kCapacity samples and answers positions between
 * them. Add appends in tick order and flags large moves as jumps; At interpolates between
 * neighbours, holds across a jump, and extrapolates briefly past the newest sample.
 */
#include "game/world/replicatrack.h"

#include <algorithm>

bool ReplicaTrack::IsJump(const Sample& from, const Sample& to) {
  // A move faster than kJumpPixelsPerTick over the tick gap is a jump; for example, 20 px across
  // ticks 10 to 12 exceeds the 16 px limit.
  return (to.at - from.at).Length() > kJumpPixelsPerTick * static_cast<float>(to.tick - from.tick);
}

double ReplicaTrack::NewestTick() const { return m_count > 0 ? Nth(m_count - 1).tick : 0.0; }

void ReplicaTrack::Add(double tick, Vec2 at) {
  if (m_count > 0) {
    const Sample& newest = Nth(m_count - 1);
    if (tick < newest.tick) return;
    if (tick == newest.tick) {
      Sample& replaced = m_samples[(m_first + m_count - 1) % kCapacity];
      replaced.at = at;
      replaced.jump = m_count > 1 && IsJump(Nth(m_count - 2), replaced);
      return;
    }
  }
  Sample sample;
  sample.tick = tick;
  sample.at = at;
  sample.jump = m_count > 0 && IsJump(Nth(m_count - 1), sample);
  // When the ring is full, moving m_first on drops the oldest sample, so the ring keeps the newest
  // kCapacity.
  if (m_count == kCapacity) {
    m_first = (m_first + 1) % kCapacity;
    --m_count;
  }
  m_samples[(m_first + m_count) % kCapacity] = sample;
  ++m_count;
}

Vec2 ReplicaTrack::At(double tick) const {
  if (m_count == 0) return Vec2();
  if (tick <= Nth(0).tick) return Nth(0).at;
  const Sample& newest = Nth(m_count - 1);
  if (tick >= newest.tick) {
    if (m_count < 2 || newest.jump) return newest.at;
    const Sample& before = Nth(m_count - 2);
    // For example, with the sample before at (0,0) on tick 10, the newest at (4,0) on tick 12, and
    // a query at tick 20: ahead is capped at 6, share is 3, and the result is (16,0).
    const double ahead = std::min(tick - newest.tick, kMaxExtrapolationTicks);
    const float share = static_cast<float>(ahead / (newest.tick - before.tick));
    return newest.at + (newest.at - before.at) * share;
  }
  // The last sample at or before `tick`; the newest is after it.
  int index = m_count - 2;
  while (index > 0 && Nth(index).tick > tick) --index;
  const Sample& from = Nth(index);
  const Sample& to = Nth(index + 1);
  if (to.jump) return from.at;
  const float share = static_cast<float>((tick - from.tick) / (to.tick - from.tick));
  return from.at + (to.at - from.at) * share;
}
