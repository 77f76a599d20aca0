/*
 * Builds and answers the HUD map's geometry. QuestMapExtent grows to the rooms added, and
 * QuestMapLayout turns an extent and a panel size into cell and mark boxes. QuestMap, once Build
 * has filled its per-room tables from a book, tells which extent to show, where a hero is marked
 * and which rooms are drawn. Clear must size the per-room vectors before any lookup, which the
 * constructor does.
 */
#include "game/world/questmap.h"

#include <algorithm>

namespace {

constexpr int kRoomCount = QuestBook::kRoomsX * QuestBook::kRoomsY;

}  // namespace

void QuestMapExtent::Add(int roomX, int roomY) {
  // The first room sets all four bounds, since min and max against the empty extent's zeros would
  // pull in room 0.
  if (IsEmpty()) {
    left = right = roomX;
    top = bottom = roomY;
    return;
  }
  left = std::min(left, roomX);
  right = std::max(right, roomX);
  top = std::min(top, roomY);
  bottom = std::max(bottom, roomY);
}

QuestMapLayout QuestMapLayout::Fit(const QuestMapExtent& extent, int width, int height) {
  QuestMapLayout layout;
  layout.extent = extent;
  if (extent.IsEmpty()) return layout;
  const int columns = extent.right - extent.left + 1;
  const int rows = extent.bottom - extent.top + 1;
  // Example: a 200 x 100 panel over 16 columns and 8 rows gives cellWidth 12, cellHeight min((132
  // + 15) / 16, 100 / 8) = 9, origin (4, 14). A short panel shrinks only the height, flattening
  // the shape.
  layout.cellWidth = std::min(kMaxCell, width / columns);
  // A room is 16 tiles wide and 11 high: the cell keeps that shape, rounded up.
  layout.cellHeight = std::min((layout.cellWidth * 11 + 15) / 16, height / rows);
  layout.originX = (width - columns * layout.cellWidth) / 2;
  layout.originY = (height - rows * layout.cellHeight) / 2;
  return layout;
}

QuestMapBox QuestMapLayout::RoomBox(int roomX, int roomY) const {
  return {originX + (roomX - extent.left) * cellWidth + 1, originY + (roomY - extent.top) * cellHeight + 1,
          cellWidth - 2, cellHeight - 2};
}

QuestMapBox QuestMapLayout::HeroBox(int roomX, int roomY, bool serverHero) const {
  const QuestMapBox room = RoomBox(roomX, roomY);
  // One pixel of the room's colour around each mark and between the two.
  const int width = (room.width - 3) / 2;
  // Example: a room box 10 wide gives marks 3 wide, the server's at x + 1 and the client's at x +
  // 6.
  const int x = serverHero ? room.x + 1 : room.x + room.width - 1 - width;
  return {x, room.y + 1, width, room.height - 2};
}

QuestMap::QuestMap() { Clear(); }

void QuestMap::Clear() {
  // Until Build finds the first cave or dungeon row, every row counts as overworld.
  m_firstUnderRow = QuestBook::kRoomsY;
  m_overworld = QuestMapExtent();
  for (QuestMapExtent& dungeon : m_dungeons) dungeon = QuestMapExtent();
  m_caveEntry.assign(kRoomCount, kNoEntry);
  m_overworldRoom.assign(kRoomCount, false);
  m_partnerSeen.assign(kRoomCount, false);
}

bool QuestMap::InWorld(int roomX, int roomY) {
  return roomX >= 0 && roomX < QuestBook::kRoomsX && roomY >= 0 && roomY < QuestBook::kRoomsY;
}

// Caves and dungeons lie below the overworld: the first row that holds one
// ends it, and the rooms below (landings under the exits) are not on the map.
int QuestMap::FirstUnderRow(const QuestBook& book) {
  for (int y = 0; y < QuestBook::kRoomsY; ++y) {
    for (int x = 0; x < QuestBook::kRoomsX; ++x)
      if (book.AreaOf(x, y) != QuestBook::kAreaOverworld) return y;
  }
  return QuestBook::kRoomsY;
}

bool QuestMap::IsOverworld(const QuestBook& book, int roomX, int roomY) const {
  return roomY < m_firstUnderRow && book.AreaOf(roomX, roomY) == QuestBook::kAreaOverworld;
}

void QuestMap::SpreadCaveEntries(const QuestBook& book) {
  constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Sweeps repeat until one changes nothing; each change fills an empty entry, so this ends after
  // at most one sweep per room. A cave linked through caves to no stairs keeps kNoEntry.
  for (bool spread = true; spread;) {
    spread = false;
    for (int y = 0; y < QuestBook::kRoomsY; ++y) {
      for (int x = 0; x < QuestBook::kRoomsX; ++x) {
        if (book.AreaOf(x, y) != QuestBook::kAreaCave || m_caveEntry[Index(x, y)] != kNoEntry) continue;
        for (const auto& step : kSteps) {
          const int nextX = x + step[0], nextY = y + step[1];
          if (!InWorld(nextX, nextY) || book.AreaOf(nextX, nextY) != QuestBook::kAreaCave) continue;
          if (m_caveEntry[Index(nextX, nextY)] == kNoEntry) continue;
          m_caveEntry[Index(x, y)] = m_caveEntry[Index(nextX, nextY)];
          spread = true;
          break;
        }
      }
    }
  }
}

int QuestMap::DungeonOf(const QuestBook& book, int roomX, int roomY) {
  const int area = book.AreaOf(roomX, roomY);
  // Area 11 to 19 gives dungeon 1 to 9; area 10, caves and the overworld give 0.
  return area > QuestBook::kAreaDungeon ? area - QuestBook::kAreaDungeon : 0;
}

const QuestMapExtent& QuestMap::ExtentFor(const QuestBook& book, int roomX, int roomY) const {
  const int dungeon = DungeonOf(book, roomX, roomY);
  // The parser caps area codes at 19, so dungeon numbers stay within the ten slots.
  return dungeon != 0 ? m_dungeons[dungeon] : m_overworld;
}

bool QuestMap::MarkedRoom(const QuestBook& book, int roomX, int roomY, int* markX, int* markY) const {
  if (!InWorld(roomX, roomY)) return false;
  // Overworld and dungeon rooms mark themselves; only caves are redirected.
  if (book.AreaOf(roomX, roomY) != QuestBook::kAreaCave) {
    *markX = roomX;
    *markY = roomY;
    return true;
  }
  const int entry = m_caveEntry[Index(roomX, roomY)];
  if (entry == kNoEntry) return false;
  *markX = entry % QuestBook::kRoomsX;
  *markY = entry / QuestBook::kRoomsX;
  return true;
}

void QuestMap::MarkPartnerRoom(int roomX, int roomY) {
  if (InWorld(roomX, roomY)) m_partnerSeen[Index(roomX, roomY)] = true;
}

bool QuestMap::Shows(const QuestState& state, int roomX, int roomY) const {
  if (!InWorld(roomX, roomY)) return false;
  // Either the local hero's record or the partner's sightings suffice.
  return state.WasRoomSeen(roomX, roomY) || m_partnerSeen[Index(roomX, roomY)];
}

bool QuestMap::IsOverworldRoom(int roomX, int roomY) const {
  return InWorld(roomX, roomY) && m_overworldRoom[Index(roomX, roomY)];
}
