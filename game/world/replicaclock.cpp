#include "game/world/replicaclock.h"

#include <algorithm>
#include <cmath>

void ReplicaClock::Reset() { *this = ReplicaClock(); }

void ReplicaClock::OnPeerTick(double now) {
  // One tick on from the last until the state time says otherwise.
  const double tick = m_peerTicks > 0 ? TickOf(m_peerTicks) + 1.0 : 1.0;
  ++m_peerTicks;
  m_arrivals[(m_peerTicks - 1) % kWindow] = now;
  m_ticks[(m_peerTicks - 1) % kWindow] = tick;
}

void ReplicaClock::NoteStateTime(double peerSeconds) {
  if (m_peerTicks == 0 || !std::isfinite(peerSeconds)) return;
  const double said = peerSeconds / kTickSeconds;
  double& tick = m_ticks[(m_peerTicks - 1) % kWindow];
  if (m_timed && m_peerTicks > 1) {
    const double timed = said - m_timeAnchor;
    const double gap = timed - TickOf(m_peerTicks - 1);
    if (gap >= 0.0 && gap <= kMaxStateGapTicks) {
      tick = timed;
      return;
    }
  }
  m_timeAnchor = said - tick;
  m_timed = true;
}

double ReplicaClock::PeerTickAt(double tick) const {
  if (m_peerTicks == 0) return tick;
  const uint32_t oldest = m_peerTicks - std::min<uint32_t>(m_peerTicks, kWindow) + 1;
  uint32_t n = m_peerTicks;
  while (n > oldest && TickOf(n) > tick) --n;
  // Past the newest state or before the oldest remembered: a tick a tick.
  if (n == m_peerTicks || TickOf(n) > tick) return n + (tick - TickOf(n));
  const double width = TickOf(n + 1) - TickOf(n);
  return n + (width > 0.0 ? (tick - TickOf(n)) / width : 0.0);
}

void ReplicaClock::Advance(double now, double frameSeconds) {
  if (m_peerTicks == 0) return;
  // The pace is measured over the window rather than taken as a 60th of a
  // second a tick, so that a peer that skips ticks and does not say when its
  // states were is still followed.
  const uint32_t known = std::min<uint32_t>(m_peerTicks, kWindow);
  const uint32_t oldest = m_peerTicks - known + 1;
  if (known >= kTicksToMeasure && TickOf(m_peerTicks) > TickOf(oldest)) {
    // A burst (the ticks of a stall arriving at once) says nothing of the pace.
    const double measured =
        (ArrivalOf(m_peerTicks) - ArrivalOf(oldest)) / (TickOf(m_peerTicks) - TickOf(oldest));
    if (measured > kTickSeconds / 4.0 && measured < kTickSeconds * 4.0) m_tickSeconds = measured;
  }
  // Arrival less the tick's own time: the earliest stands for the link
  // without jitter, the tenth latest for its spread (the states of a stall,
  // a few in the window, do not count).
  double lateness[kWindow] = {};
  for (uint32_t i = 0; i < known; ++i)
    lateness[i] = ArrivalOf(oldest + i) - TickOf(oldest + i) * m_tickSeconds;
  std::sort(lateness, lateness + known);
  const double earliest = lateness[0];
  const double spread = lateness[known - 1 - known / 10] - earliest;
  m_delayTicks = std::min(kBaseDelayTicks + spread / m_tickSeconds, kMaxDelayTicks);
  const double aim = (now - earliest) / m_tickSeconds - m_delayTicks;
  if (!m_showing) {
    m_displayTick = std::max(aim, 0.0);
    m_showing = true;
  }

  const double frameTicks = frameSeconds / m_tickSeconds;
  const double behind = aim - m_displayTick;
  double step = frameTicks;
  if (behind > kCatchUpFromTicks || (m_catchUpRate > 0.0 && behind > 0.0)) {
    // The pace is set by the largest lag of this catch-up, so a stall that
    // went on for long is caught up as quickly as a short one.
    m_catchUpRate = std::max(m_catchUpRate, behind / kCatchUpTicks);
    step += std::min(behind, frameTicks * m_catchUpRate);
  } else if (behind < -kCatchUpFromTicks) {
    // Far ahead, as when the pace is first measured: half speed, never back.
    m_catchUpRate = 0.0;
    step *= 0.5;
  } else {
    m_catchUpRate = 0.0;
    // Full drift from a tick off the aim: small errors mend slowly, unseen.
    step += frameTicks * std::clamp(behind, -1.0, 1.0) * kMaxDriftShare;
  }
  // Never past the newest state: a peer whose ticks come unevenly would
  // otherwise be drawn ahead of its states and pulled back when they come.
  // A replica whose own state is missing still goes on for a while (its
  // track's run-on).
  const double furthest = TickOf(m_peerTicks);
  m_displayTick = std::min(m_displayTick + step, std::max(furthest, m_displayTick));
}
