/*
 * Reads whole rooms from the renderer's world: whether layer 0 of a room's tiles varies, and which
 * room a room record's start cell lies in.
 */
#include "game/render/worldrooms.h"

#include <cstdint>

#include "game/render/rendprael.h"

bool IsFilledRoom(const PraelRenderer& world, int roomX, int roomY) {
  const int left = roomX * PraelRenderer::kRoomColumns, top = roomY * PraelRenderer::kRoomRows;
  const uint8_t first = world.GetMapTile(left, top, 0);
  for (int row = top; row < top + PraelRenderer::kRoomRows; ++row) {
    for (int column = left; column < left + PraelRenderer::kRoomColumns; ++column) {
      // One tile unlike the top-left one settles it; a room of a single tile all over counts as
      // unfilled.
      if (world.GetMapTile(column, row, 0) != first) return true;
    }
  }
  return false;
}

bool StairsLeadTo(PraelRenderer& world, int roomX, int roomY, int* toX, int* toY) {
  const RoomRecord* record = world.GetRoomRecord(roomX, roomY);
  // A start cell of zero or less means no stairs; otherwise it packs row * 256 + column, so 20600
  // is column 120, row 80, each then divided by the room's size in tiles.
  if (record == nullptr || record->startCell <= 0) return false;
  *toX = (record->startCell % 256) / PraelRenderer::kRoomColumns;
  *toY = (record->startCell / 256) / PraelRenderer::kRoomRows;
  return true;
}
