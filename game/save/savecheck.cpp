/*
 * Checks a parsed save against the world it is to be played in, reporting the first mismatch
 * through SaveProblem as Damaged. CheckSaveAgainstWorld tests the hero's tiles, then each opened
 * door, then hands quest objects and rooms to CheckQuest. Every lookup goes through the SaveWorld
 * interface, so the check needs no renderer of its own.
 */
#include "game/save/savecheck.h"

#include <cmath>
#include <vector>

#include "game/render/rendprael.h"
#include "game/world/questbook.h"

namespace {

// The hero's feet: the middle of the lower half of its 32-pixel box. Any
// place the hero walked to has them on a tile that is not solid all over.
constexpr float kFeetX = 16.0f;
constexpr float kFeetY = 24.0f;
constexpr float kTilePixels = 32.0f;
constexpr int kSides = 4;

// Bounds are tested before MapDoorState is asked and before the door indexes the opened table
// below, so a bad room or side reaches neither.
bool DoorInWorld(const SavedDoor& door) {
  return door.roomColumn >= 0 && door.roomColumn < PraelRenderer::kWorldRoomsWide && door.roomRow >= 0 &&
         door.roomRow < PraelRenderer::kWorldRoomsHigh && door.side >= 1 && door.side <= kSides;
}

bool ClosedInMap(int state) {
  return state == DOOR_PUSH_BLOCK || state == DOOR_SHUTTER || state == DOOR_LOCKED;
}

// The first failing tile ends the whole check; `what` names which saved value it was.
bool CheckTile(const SavedTile& tile, const char* what, const SaveWorld& world, SaveProblem* problem) {
  if (world.TileStandable(tile.column, tile.row)) return true;
  problem->Set(SaveStatus::Damaged, "%s (%d, %d) is no place a hero can stand", what, tile.column, tile.row);
  return false;
}

// The quest's objects and rooms; their ranges the file's reader checked.
bool CheckQuest(const SaveGame& game, const SaveWorld& world, SaveProblem* problem) {
  // One flag per object of this world's quest; an index the reader allowed, up to 1,023, may still
  // lie past this count.
  std::vector<bool> done(world.QuestObjectCount(), false);
  for (const int32_t object : game.objectsDone) {
    if (object < 0 || static_cast<size_t>(object) >= done.size()) {
      problem->Set(SaveStatus::Damaged, "quest object %d is done, but the world's quest has %zu objects",
                   object, done.size());
      return false;
    }
    if (done[static_cast<size_t>(object)]) {
      problem->Set(SaveStatus::Damaged, "quest object %d is done twice", object);
      return false;
    }
    done[static_cast<size_t>(object)] = true;
  }
  // The bounds tests come first in the same condition, so seen is indexed only with a room inside
  // the world.
  bool seen[QuestBook::kRoomsY][QuestBook::kRoomsX] = {};
  for (const SavedRoom& room : game.roomsSeen) {
    if (room.x < 0 || room.x >= QuestBook::kRoomsX || room.y < 0 || room.y >= QuestBook::kRoomsY ||
        seen[room.y][room.x]) {
      problem->Set(SaveStatus::Damaged, "room (%d, %d) is seen twice or lies outside the world", room.x,
                   room.y);
      return false;
    }
    seen[room.y][room.x] = true;
  }
  return true;
}

}  // namespace

bool CheckSaveAgainstWorld(const SaveGame& game, const SaveWorld& world, SaveProblem* problem) {
  // Worked: place (3488, 3264) puts the feet at (3504, 3288), which floors to tile (109, 102).
  const SavedTile feet = {static_cast<int32_t>(std::floor((game.x + kFeetX) / kTilePixels)),
                          static_cast<int32_t>(std::floor((game.y + kFeetY) / kTilePixels))};
  if (!CheckTile(feet, "the hero's place", world, problem)) return false;
  if (!CheckTile(game.standUpTile, "the stand-up tile", world, problem)) return false;
  for (const SavedTile& point : game.returnPoints)
    if (!CheckTile(point, "a staircase the hero came down by", world, problem)) return false;
  // Indexed like the keeper's door snapshot: room row * kWorldRoomsWide + column, then side - 1.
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
  // CheckQuest runs only once every tile and door has passed.
  return CheckQuest(game, world, problem);
}
