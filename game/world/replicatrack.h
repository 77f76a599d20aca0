// ReplicaTrack: the places an entity had at the last network ticks, and the
// place it had at any moment between them.
//
// A client fills one per replica (the other hero, each monster) from the
// states it receives and draws the replica at a display tick a little in the
// past, between the two states that surround it, so that it moves smoothly
// however the states bunch up on the way. The server fills one per monster
// with its own places, tick by tick, and looks back into it to judge a
// client's swing against the monsters where that client drew them.
//
// Ticks are the sender's network ticks (a 60th of a second each), counted
// from the start of the connection; fractions lie between two ticks.
#pragma once

#include "game/world/vec2.h"

class ReplicaTrack {
 public:
  // Half a second of ticks: more than the longest display delay and the
  // longest look back.
  static constexpr int kCapacity = 32;
  // After the newest state a replica goes on as it moved for at most this
  // long (100 ms), then holds, so that a lost update never sends it astray.
  static constexpr double kMaxExtrapolationTicks = 6.0;
  // A monster's states come every second tick while it is in the client's
  // room and not at all outside it: a track this far behind the display
  // stopped, and where it holds is old.
  static constexpr double kStaleTicks = 30.0;
  // A change of place faster than this from one state to the next (a
  // knock-back, a hero on the stairs, a spawn on a far tile) is shown at
  // once, not slid over: nothing walks more than 3 px a tick, a knock-back
  // moves 16 px a tick or a tile at once.
  static constexpr float kJumpPixelsPerTick = 8.0f;

  void Clear() { m_count = 0; }
  bool Empty() const { return m_count == 0; }
  double NewestTick() const;
  // No state for kStaleTicks before `tick` (and at least one before).
  bool IsStaleAt(double tick) const { return m_count > 0 && tick - NewestTick() > kStaleTicks; }
  // The place at `tick`. A tick older than the newest state is ignored; the
  // same tick again replaces the place.
  void Add(double tick, Vec2 at);
  // The place at `tick`: between the two states around it, before the
  // oldest the oldest place, after the newest as described above. (0, 0)
  // when the track is empty.
  Vec2 At(double tick) const;

 private:
  struct Sample {
    double tick = 0.0;
    Vec2 at;
    bool jump = false;  // reached at once from the sample before
  };
  const Sample& Nth(int index) const { return m_samples[(m_first + index) % kCapacity]; }
  static bool IsJump(const Sample& from, const Sample& to);

  Sample m_samples[kCapacity];
  int m_first = 0;  // the oldest sample
  int m_count = 0;
};
