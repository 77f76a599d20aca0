// ReplicaClock: the display tick at which a program draws its replicas, on
// the peer's clock.
//
// Each side sends its hero's state (message 0) once a tick, on a fixed
// schedule (a 60th of a second), and the stream keeps their order, so the
// n-th message 0 received is the peer's tick n; every state that follows it
// before the next one belongs to that tick. A peer that says when its states'
// places were (the state time after message 0) has them placed at that time:
// its frames come unevenly and its things move by each frame's own time, and
// a frame that ran long (a stall of the peer's program) skips ticks. Ticks on
// this clock are then the peer's game time in 60ths of a second, counted so
// that its first state is at tick 1; a peer that says nothing is taken to
// tick evenly, one tick a state, at the pace measured.
//
// The clock notes when each tick arrived and draws a little behind the
// newest: far enough that the next state of every replica has usually
// arrived (three ticks: a monster's state comes every second tick, and a
// state may wait a frame to be drawn; plus the spread of the arrival times it
// has measured), and no further. It moves on with the frames, drifting at
// most 5 % faster or slower to follow the measured delay, so a replica never
// jumps; it never goes beyond the newest state, holding there in a stall;
// and after a stall it catches up on the burst of states within 200 ms, at an
// even pace.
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
  // A state time further past the last than the longest delay (the peer's
  // program stood still for long) is not slid over, and one before it (the
  // peer's clock went back) cannot be drawn in order: either is taken as the
  // next tick, and the peer's time is counted from there.
  static constexpr double kMaxStateGapTicks = kMaxDelayTicks;

  // Forgets the peer: a new connection counts its ticks from 0.
  void Reset();
  // The peer's next tick arrived at `now` (local game time in seconds).
  void OnPeerTick(double now);
  // How many ticks of the peer's have arrived: tick n is its n-th message 0.
  uint32_t PeerTicks() const { return m_peerTicks; }
  // The peer's game time (seconds) of the places in the states of its
  // current tick; not finite when it did not say.
  void NoteStateTime(double peerSeconds);
  // The tick on this clock that the current tick's states belong at.
  double StateTick() const { return m_peerTicks > 0 ? TickOf(m_peerTicks) : 0.0; }
  bool Started() const { return m_peerTicks > 0; }
  // Once a frame, `frameSeconds` after the last call.
  void Advance(double now, double frameSeconds);
  // The tick the replicas are drawn at, fractions between ticks.
  double DisplayTick() const { return m_displayTick; }
  // A tick of this clock as a count of the peer's ticks (fractions between
  // two of its states), which is how the peer keeps its own history.
  double PeerTickAt(double tick) const;
  // How far behind the newest state the clock aims to draw.
  double DelayTicks() const { return m_delayTicks; }

 private:
  // Of the peer's tick n, one of the last kWindow: when it arrived, and where
  // its states lie on this clock.
  double ArrivalOf(uint32_t n) const { return m_arrivals[(n - 1) % kWindow]; }
  double TickOf(uint32_t n) const { return m_ticks[(n - 1) % kWindow]; }

  double m_arrivals[kWindow] = {};      // local time of each tick's arrival
  double m_ticks[kWindow] = {};         // where each tick's states lie on this clock
  double m_tickSeconds = kTickSeconds;  // as measured, once there are enough
  uint32_t m_peerTicks = 0;
  // The peer's game time in ticks less the ticks of this clock, once it has
  // said one.
  double m_timeAnchor = 0.0;
  bool m_timed = false;
  bool m_showing = false;  // the display tick has been set once
  double m_displayTick = 0.0;
  double m_delayTicks = kBaseDelayTicks;
  double m_catchUpRate = 0.0;  // extra ticks per tick while catching up
};
