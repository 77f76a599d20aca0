// QuestMap: the world in small for the HUD's map panel. The map shows the
// overworld (the rooms the world map fills above the first cave or dungeon)
// or, while the hero is in one, that dungeon's rooms, as a grid of little
// cells that fits the panel. A room is drawn once seen: by this program's
// hero (the quest's rooms seen) or by its partner's while it is watched. A
// hero in a cave stands on the overworld's map at the room whose stairs lead
// into that cave.
#pragma once

#include <vector>

#include "game/world/questbook.h"
#include "game/world/queststate.h"

struct QuestMapExtent {
  int left = 0, top = 0, right = -1, bottom = -1;  // rooms, inclusive; empty while right < left
  bool IsEmpty() const { return right < left || bottom < top; }
  bool Holds(int roomX, int roomY) const {
    return roomX >= left && roomX <= right && roomY >= top && roomY <= bottom;
  }
  void Add(int roomX, int roomY);
};

// A box in the panel's pixels, from the panel's top-left corner.
struct QuestMapBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const QuestMapBox&) const = default;
};

// Where the cells lie in a panel of `width` x `height` pixels: as large as
// fits (at most kMaxCell wide, rooms' own shape of 16 by 11), centred.
struct QuestMapLayout {
  static constexpr int kMaxCell = 16;
  static constexpr int kLeastCell = 5;  // smaller cells would not show a hero apart from its room
  QuestMapExtent extent;
  int cellWidth = 0, cellHeight = 0;
  int originX = 0, originY = 0;  // the extent's top-left cell, from the panel's corner

  static QuestMapLayout Fit(const QuestMapExtent& extent, int width, int height);
  bool IsDrawable() const { return cellWidth >= kLeastCell && cellHeight >= kLeastCell; }
  // A room's cell, less one pixel all round so that rooms stand apart.
  QuestMapBox RoomBox(int roomX, int roomY) const;
  // A hero's mark inside its room's cell: the server's hero in the left
  // half, the client's in the right, so both show when they share a room.
  QuestMapBox HeroBox(int roomX, int roomY, bool serverHero) const;
};

class QuestMap {
 public:
  QuestMap();

  // `isRoom(x, y)`: the world map fills room (x, y) (it is not the rock
  // around the world). `stairsTo(x, y, &toX, &toY)`: room (x, y) has stairs
  // and they lead into room (toX, toY).
  template <typename IsRoom, typename StairsTo>
  void Build(const QuestBook& book, IsRoom isRoom, StairsTo stairsTo) {
    Clear();
    m_firstUnderRow = FirstUnderRow(book);
    for (int y = 0; y < QuestBook::kRoomsY; ++y) {
      for (int x = 0; x < QuestBook::kRoomsX; ++x) {
        const int dungeon = DungeonOf(book, x, y);
        if (dungeon != 0) m_dungeons[dungeon].Add(x, y);
        if (!IsOverworld(book, x, y) || !isRoom(x, y)) continue;
        m_overworld.Add(x, y);
        m_overworldRoom[Index(x, y)] = true;
        int toX = 0, toY = 0;
        if (stairsTo(x, y, &toX, &toY) && InWorld(toX, toY) && book.AreaOf(toX, toY) == QuestBook::kAreaCave)
          m_caveEntry[Index(toX, toY)] = Index(x, y);
      }
    }
    SpreadCaveEntries(book);
  }

  // The dungeon's number (1 to 9) of a room, 0 outside every dungeon.
  static int DungeonOf(const QuestBook& book, int roomX, int roomY);
  // The rooms shown while the local hero is in this room: its dungeon's, or
  // else the overworld's.
  const QuestMapExtent& ExtentFor(const QuestBook& book, int roomX, int roomY) const;
  // The room of the map at which a hero in room (x, y) is marked: the room
  // itself, or for a cave the overworld room its stairs come down from.
  // False when there is none (a cave whose entrance is unknown).
  bool MarkedRoom(const QuestBook& book, int roomX, int roomY, int* markX, int* markY) const;

  // The partner's hero stood in this room while this program watched.
  void MarkPartnerRoom(int roomX, int roomY);
  // Whether the map draws this room: seen by either hero.
  bool Shows(const QuestState& state, int roomX, int roomY) const;
  // A room of the overworld's map, drawn faint until seen so that the
  // world's shape shows. A dungeon's rooms are not: finding them is its game.
  bool IsOverworldRoom(int roomX, int roomY) const;

 private:
  static constexpr int kDungeonSlots = 10;  // by number; 0 unused
  static constexpr int kNoEntry = -1;

  static bool InWorld(int roomX, int roomY);
  static int Index(int roomX, int roomY) { return roomY * QuestBook::kRoomsX + roomX; }
  static int FirstUnderRow(const QuestBook& book);
  bool IsOverworld(const QuestBook& book, int roomX, int roomY) const;
  void Clear();
  // A cave's rooms beyond the one the stairs reach take the entrance of a
  // neighbouring cave room.
  void SpreadCaveEntries(const QuestBook& book);

  int m_firstUnderRow = QuestBook::kRoomsY;
  QuestMapExtent m_overworld;
  QuestMapExtent m_dungeons[kDungeonSlots];
  std::vector<int> m_caveEntry;  // by room: the overworld room (index) whose stairs lead in, or kNoEntry
  std::vector<bool> m_overworldRoom;
  std::vector<bool> m_partnerSeen;
};
