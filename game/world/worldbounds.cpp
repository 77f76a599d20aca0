/*
 * Checks positions and goals sent by a peer against the world's room grid before they reach
 * integer conversions.
 */
#include "game/world/worldbounds.h"

#include <cmath>

#include "game/render/rendprael.h"
#include "game/world/entity.h"

bool WorldRoomOf(float column, float row, int* roomColumn, int* roomRow) {
  // Written as a negated conjunction so that a NaN, for which every comparison is false, is
  // rejected.
  if (!(column >= 0.0f && column < PraelRenderer::kWorldRoomsWide && row >= 0.0f &&
        row < PraelRenderer::kWorldRoomsHigh))
    return false;
  *roomColumn = static_cast<int>(column);
  *roomRow = static_cast<int>(row);
  return true;
}

bool InWorld(Vec2 at) {
  int roomColumn = 0;
  int roomRow = 0;
  return WorldRoomOf(at.x / Entity::kRoomWidthPixels, at.y / Entity::kRoomHeightPixels, &roomColumn,
                     &roomRow);
}

bool MovesWithinWorld(Vec2 goal, float speed) {
  return InWorld(goal) && std::isfinite(speed) && speed >= 0.0f;
}
