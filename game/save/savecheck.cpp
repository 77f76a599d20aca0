#include "game/save/savecheck.h"

#include <cmath>

#include "game/render/rendprael.h"

namespace {

// The hero's feet: the middle of the lower half of its 32-pixel box. Any
// place the hero walked to has them on a tile that is not solid all over.
constexpr float kFeetX = 16.0f;
constexpr float kFeetY = 24.0f;
constexpr float kTilePixels = 32.0f;
constexpr int kSides = 4;

bool DoorInWorld(const SavedDoor& door) {
  return door.roomColumn >= 0 && door.roomColumn < PraelRenderer::kWorldRoomsWide && door.roomRow >= 0 &&
         door.roomRow < PraelRenderer::kWorldRoomsHigh && door.side >= 1 && door.side <= kSides;
}

bool ClosedInMap(int state) {
  return state == DOOR_PUSH_BLOCK || state == DOOR_SHUTTER || state == DOOR_LOCKED;
}

bool CheckTile(const SavedTile& tile, const char* what, const SaveWorld& world, SaveProblem* problem) {
  if (world.TileStandable(tile.column, tile.row)) return true;
  problem->Set(SaveStatus::Damaged, "%s (%d, %d) is no place a hero can stand", what, tile.column, tile.row);
  return false;
}

}  // namespace

bool CheckSaveAgainstWorld(const SaveGame& game, const SaveWorld& world, SaveProblem* problem) {
  const SavedTile feet = {static_cast<int32_t>(std::floor((game.x + kFeetX) / kTilePixels)),
                          static_cast<int32_t>(std::floor((game.y + kFeetY) / kTilePixels))};
  if (!CheckTile(feet, "the hero's place", world, problem)) return false;
  if (!CheckTile(game.standUpTile, "the stand-up tile", world, problem)) return false;
  for (const SavedTile& point : game.returnPoints)
    if (!CheckTile(point, "a staircase the hero came down by", world, problem)) return false;
  bool opened[PraelRenderer::kRoomCount][kSides] = {};
  for (const SavedDoor& door : game.openedDoors) {
    if (!DoorInWorld(door) || !ClosedInMap(world.MapDoorState(door.roomColumn, door.roomRow, door.side))) {
      problem->Set(SaveStatus::Damaged, "room (%d, %d) has no closed door on side %d to open",
                   door.roomColumn, door.roomRow, door.side);
      return false;
    }
    bool& seen = opened[door.roomRow * PraelRenderer::kWorldRoomsWide + door.roomColumn][door.side - 1];
    if (seen) {
      problem->Set(SaveStatus::Damaged, "the door of room (%d, %d) side %d is opened twice", door.roomColumn,
                   door.roomRow, door.side);
      return false;
    }
    seen = true;
  }
  return true;
}
