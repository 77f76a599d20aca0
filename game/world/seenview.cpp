/*
 * Clamps the draw tick and lag a client reports into the range the server can judge.
 */
#include "game/world/seenview.h"

#include <algorithm>
#include <cmath>

SeenView SeenView::OfTick(double seenTick, double newestTick) {
  SeenView view;
  if (!std::isfinite(seenTick) || seenTick < 0.0) return view;
  view.tick = seenTick;
  // For example, seen 90 and newest 130 give 40, which is clamped to 30.
  view.lookBackTicks = std::clamp(newestTick - seenTick, 0.0, kMaxLookBackTicks);
  return view;
}

double SeenView::LagWithin(double lagTicks) const {
  if (!std::isfinite(lagTicks)) return 0.0;
  return std::clamp(lagTicks, 0.0, lookBackTicks);
}
