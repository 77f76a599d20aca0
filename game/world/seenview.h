// SeenView: how a client saw the world when its hero attacked or used an
// item, as the server judges that attack.
//
// A client draws the monsters a little in the past (game/world/replicaclock.h)
// and its message arrives later still, so by the time the server acts on it
// the monsters have walked on. The server judges the attack, and every
// projectile it starts, against the monsters that many of its network ticks
// back (Entity::PlaceSeen), and names the attack by the tick the client drew
// in its log lines, so a client's log and the server's can be matched.
#pragma once

struct SeenView {
  // The farthest back an attack is judged: more than any display delay plus
  // the delay of a playable link (half a second), and within the places the
  // server keeps (ReplicaTrack::kCapacity).
  static constexpr double kMaxLookBackTicks = 30.0;

  // A client that drew the server's tick `seenTick` when the server's
  // newest was `newestTick`: never further back than kMaxLookBackTicks,
  // never ahead of the present. A damaged tick (not finite, negative) says
  // nothing.
  static SeenView OfTick(double seenTick, double newestTick);
  // How far behind the newest state the client drew, as it says: within
  // 0 and this view's look-back (what it saw is never older than it drew).
  double LagWithin(double lagTicks) const;

  // The server tick the client drew when it attacked; negative: it did not
  // say (a hero whose player sees the world as it is, or an older peer).
  double tick = -1.0;
  // How many ticks before the server's newest the monsters are judged at;
  // 0: where they are now.
  double lookBackTicks = 0.0;
};
