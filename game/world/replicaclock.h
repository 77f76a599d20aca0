// ReplicaClock: the display tick at which a program draws its replicas, in
// the peer's network ticks.
//
// Each side sends its hero's state (message 0) once a tick, on a fixed
// schedule (a 60th of a second; the clock measures it), and the stream keeps
// their order, so the n-th message 0 received is the peer's tick n; every
// state that follows it before the next one belongs to that tick. The clock
// notes when each tick arrived and draws a little behind the newest: far
// enough that the next state of every replica has usually arrived (three
// ticks: a monster's state comes every second tick, and a state may wait a
// frame to be drawn; plus the spread of the arrival times it has measured),
// and no further. It moves on with the frames, drifting at most 5 % faster or
// slower to follow the measured delay, so a replica never jumps; it never
// goes beyond the newest tick, holding there in a stall; and after a stall
// it catches up on the burst of states within 200 ms, at an even pace.
#pragma once

#include <cstdint>

class ReplicaClock {
 public:
  static constexpr double kTickSeconds = 1.0 / 60.0;
  // Arrivals remembered for the delay: the last four seconds of ticks.
  static constexpr int kWindow = 240;
  static constexpr uint32_t kTicksToMeasure = 60;
  static constexpr double kBaseDelayTicks = 3.0;
  static constexpr double kMaxDelayTicks = 15.0;  // 250 ms, however bad the spread
  static constexpr double kMaxDriftShare = 0.05;
  static constexpr double kCatchUpFromTicks = 6.0;  // behind by more: a stall ended
  static constexpr double kCatchUpTicks = 12.0;     // 200 ms to catch up
  // A state time further off the grid than this is a skipped or doubled
  // tick of the peer's, not an uneven frame: the grid starts again there.
  static constexpr double kMaxStateOffsetTicks = 0.75;
  static constexpr double kStateAnchorShare = 0.02;  // how fast the grid follows

  // Forgets the peer: a new connection counts its ticks from 0.
  void Reset();
  // The peer's next tick arrived at `now` (local game time in seconds).
  void OnPeerTick(double now);
  uint32_t PeerTicks() const { return m_peerTicks; }
  // The peer's game time (seconds) of the places in the states of its
  // current tick; not finite when it did not say. A peer's frames come
  // unevenly and its things move by each frame's own time, so its places
  // lie off the even grid of its ticks (a frame 19 ms long moves them 14 %
  // further than one tick's worth); the states are placed at the time they
  // hold instead: StateTick.
  void NoteStateTime(double peerSeconds);
  // The tick, with a fraction, that the current tick's states belong at.
  double StateTick() const { return m_peerTicks + m_stateOffset; }
  bool Started() const { return m_peerTicks > 0; }
  // Once a frame, `frameSeconds` after the last call.
  void Advance(double now, double frameSeconds);
  // The peer tick the replicas are drawn at, fractions between ticks.
  double DisplayTick() const { return m_displayTick; }
  // How far behind the newest tick the clock aims to draw.
  double DelayTicks() const { return m_delayTicks; }

 private:
  double ArrivalOf(uint32_t tick) const;  // one of the last kWindow ticks

  double m_arrivals[kWindow] = {};      // local time of each tick's arrival
  double m_tickSeconds = kTickSeconds;  // as measured, once there are enough
  uint32_t m_peerTicks = 0;
  bool m_showing = false;  // the display tick has been set once
  double m_displayTick = 0.0;
  double m_delayTicks = kBaseDelayTicks;
  double m_catchUpRate = 0.0;  // extra ticks per tick while catching up
  // The peer's game time in ticks less its tick count, followed slowly:
  // what an evenly paced peer's states would say.
  double m_stateAnchor = 0.0;
  bool m_stateAnchored = false;
  double m_stateOffset = 0.0;  // the current tick's states, off the grid
};
