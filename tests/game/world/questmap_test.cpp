// The HUD map's plan: which rooms make the overworld's and each dungeon's
// extent, how their cells and the heroes' marks fit the panel, which rooms
// it shows, and where a hero in a cave is marked.
#include "game/world/questmap.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "game/render/rendprael.h"
#include "game/render/worldrooms.h"

namespace {

constexpr int kPanelWidth = 148, kPanelHeight = 90;

// The overworld fills rooms (3..11, 2..9); a two-room cave (2..3, 12) is
// reached by the stairs of (5, 5), a lone cave (0, 13) by none; the keep is
// dungeon 1 in (6..9, 17..20), reached from (9, 5); the barrow deep is
// dungeon 2 in (11..14, 17..21); (7, 21) is a landing room under the keep's
// exit, filled but no part of any area.
QuestBook Book() {
  QuestBook book;
  std::string lines = "area 2 12 1\narea 3 12 1\narea 0 13 1\n";
  auto addDungeon = [&lines](int number, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x)
        lines +=
            "area " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(10 + number) + "\n";
    }
  };
  addDungeon(1, 6, 17, 9, 20);
  addDungeon(2, 11, 17, 14, 21);
  EXPECT_EQ(book.Parse(lines), 0);
  return book;
}

bool Filled(int x, int y) {
  const bool overworld = x >= 3 && x <= 11 && y >= 2 && y <= 9;
  const bool underground = y >= 12;  // caves, dungeons and their landings take the cave walls
  return overworld || underground;
}

bool Stairs(int x, int y, int* toX, int* toY) {
  struct Flight {
    int x, y, toX, toY;
  };
  constexpr Flight kFlights[] = {
      {5, 5, 2, 12},  // into the cave
      {9, 5, 7, 20},  // into the keep
      {7, 7, 7, 7},   // the start room's start cell lies in it
  };
  for (const Flight& flight : kFlights) {
    if (flight.x != x || flight.y != y) continue;
    *toX = flight.toX;
    *toY = flight.toY;
    return true;
  }
  return false;
}

QuestMap BuiltMap(const QuestBook& book) {
  QuestMap map;
  map.Build(book, Filled, Stairs);
  return map;
}

std::array<int, 4> Corners(const QuestMapExtent& extent) {
  return {extent.left, extent.top, extent.right, extent.bottom};
}

}  // namespace

TEST(QuestMap, EachAreaShowsTheExtentOfItsRooms) {
  const QuestBook book = Book();
  const QuestMap map = BuiltMap(book);
  struct Case {
    int roomX, roomY;
    std::array<int, 4> corners;
    bool overworldRoom;  // drawn faint until seen
  };
  const Case cases[] = {
      {7, 7, {3, 2, 11, 9}, true},        // the overworld
      {2, 2, {3, 2, 11, 9}, false},       // the rock around it
      {2, 12, {3, 2, 11, 9}, false},      // a cave shows the overworld
      {8, 19, {6, 17, 9, 20}, false},     // the keep
      {12, 21, {11, 17, 14, 21}, false},  // the barrow deep
      {7, 21, {3, 2, 11, 9}, false},      // a landing: the overworld, which does not take it in
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Corners(map.ExtentFor(book, c.roomX, c.roomY)), c.corners) << c.roomX << "," << c.roomY;
    EXPECT_EQ(map.IsOverworldRoom(c.roomX, c.roomY), c.overworldRoom) << c.roomX << "," << c.roomY;
  }
}

TEST(QuestMap, WithoutAreasEveryFilledRoomIsOverworld) {
  QuestBook book;
  EXPECT_EQ(book.Parse(""), 0);
  const QuestMap map = BuiltMap(book);
  EXPECT_EQ(Corners(map.ExtentFor(book, 7, 7)), (std::array<int, 4>{0, 2, 15, QuestBook::kRoomsY - 1}));
  // So many rows make cells too small to mark a hero in: nothing is drawn.
  EXPECT_FALSE(QuestMapLayout::Fit(map.ExtentFor(book, 7, 7), kPanelWidth, kPanelHeight).IsDrawable());
}

TEST(QuestMap, CellsFitThePanelCentredInTheRoomsShape) {
  struct Case {
    QuestMapExtent extent;
    int cellWidth, cellHeight, originX, originY;
    bool drawable;
  };
  const Case cases[] = {
      {{3, 2, 11, 9}, 16, 11, 2, 1, true},     // the overworld's 9 x 8 rooms
      {{6, 17, 9, 20}, 16, 11, 42, 23, true},  // 4 x 4: the widest cell, centred
      {{11, 17, 14, 21}, 16, 11, 42, 17, true},
      {{0, 0, 15, 0}, 9, 7, 2, 41, true},  // a whole row of the world
      {{0, 0, 29, 0}, 4, 3, 14, 43, false},
      {{}, 0, 0, 0, 0, false},  // nothing to show
  };
  for (const Case& c : cases) {
    const QuestMapLayout layout = QuestMapLayout::Fit(c.extent, kPanelWidth, kPanelHeight);
    EXPECT_EQ((std::array<int, 4>{layout.cellWidth, layout.cellHeight, layout.originX, layout.originY}),
              (std::array<int, 4>{c.cellWidth, c.cellHeight, c.originX, c.originY}))
        << c.extent.left << "," << c.extent.top;
    EXPECT_EQ(layout.IsDrawable(), c.drawable);
  }
}

TEST(QuestMap, RoomsAndHeroMarksStandApartInsideThePanel) {
  const QuestMapLayout layout = QuestMapLayout::Fit({3, 2, 11, 9}, kPanelWidth, kPanelHeight);
  EXPECT_EQ(layout.RoomBox(3, 2), (QuestMapBox{3, 2, 14, 9}));
  EXPECT_EQ(layout.RoomBox(4, 3), (QuestMapBox{19, 13, 14, 9}));
  EXPECT_EQ(layout.RoomBox(11, 9), (QuestMapBox{131, 79, 14, 9}));
  // The server's hero on the left, the client's on the right, each with a
  // border of the room's colour.
  EXPECT_EQ(layout.HeroBox(3, 2, true), (QuestMapBox{4, 3, 5, 7}));
  EXPECT_EQ(layout.HeroBox(3, 2, false), (QuestMapBox{11, 3, 5, 7}));
  for (const QuestMapExtent& extent :
       {QuestMapExtent{3, 2, 11, 9}, QuestMapExtent{11, 17, 14, 21}, QuestMapExtent{0, 0, 15, 0}}) {
    const QuestMapLayout fitted = QuestMapLayout::Fit(extent, kPanelWidth, kPanelHeight);
    for (int y = extent.top; y <= extent.bottom; ++y) {
      for (int x = extent.left; x <= extent.right; ++x) {
        const QuestMapBox room = fitted.RoomBox(x, y);
        const QuestMapBox server = fitted.HeroBox(x, y, true), client = fitted.HeroBox(x, y, false);
        EXPECT_TRUE(room.x >= 0 && room.y >= 0 && room.x + room.width < kPanelWidth &&
                    room.y + room.height < kPanelHeight)
            << x << "," << y;
        EXPECT_GT(server.width, 0);
        EXPECT_GT(server.height, 0);
        EXPECT_GT(server.x, room.x);
        EXPECT_LT(server.x + server.width, client.x);
        EXPECT_LT(client.x + client.width, room.x + room.width);
        EXPECT_EQ(server.width, client.width);
      }
    }
  }
}

TEST(QuestMap, ShowsTheRoomsEitherHeroSaw) {
  const QuestBook book = Book();
  QuestMap map = BuiltMap(book);
  QuestState state;
  state.Reset(0);
  state.MarkRoomSeen(7, 7);
  state.MarkRoomSeen(7, 20);
  map.MarkPartnerRoom(8, 7);
  map.MarkPartnerRoom(-1, 7);  // outside the world: ignored
  map.MarkPartnerRoom(QuestBook::kRoomsX, 0);
  struct Case {
    int roomX, roomY;
    bool shown;
  };
  const Case cases[] = {
      {7, 7, true}, {7, 20, true}, {8, 7, true}, {9, 7, false}, {6, 17, false}, {-1, 7, false}, {0, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(map.Shows(state, c.roomX, c.roomY), c.shown) << c.roomX << "," << c.roomY;
  // A new build (a quest started) forgets what the partner saw.
  map.Build(book, Filled, Stairs);
  EXPECT_FALSE(map.Shows(state, 8, 7));
}

TEST(QuestMap, AHeroInACaveIsMarkedWhereItsStairsCameDown) {
  const QuestBook book = Book();
  const QuestMap map = BuiltMap(book);
  struct Case {
    int roomX, roomY;
    bool marked;
    int markX, markY;
  };
  const Case cases[] = {
      {7, 7, true, 7, 7},    // the overworld: the room itself
      {8, 19, true, 8, 19},  // a dungeon: the room itself
      {2, 12, true, 5, 5},   // the cave's first room
      {3, 12, true, 5, 5},   // the room beyond it
      {0, 13, false, 0, 0},  // a cave no stairs lead into
      {-1, 3, false, 0, 0}, {3, QuestBook::kRoomsY, false, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(map.MarkedRoom(book, c.roomX, c.roomY, &x, &y), c.marked) << c.roomX << "," << c.roomY;
    if (c.marked) {
      EXPECT_EQ((std::array<int, 2>{x, y}), (std::array<int, 2>{c.markX, c.markY}));
    }
  }
}

// The shipped world of the run folder, planned as the game plans it.
TEST(QuestMap, TheShippedWorldsCavesAreMarkedWhereTheirStairsAre) {
  QuestBook book;
  ASSERT_TRUE(book.Load("overworld1.quest"));
  auto world = std::make_unique<PraelRenderer>();
  ASSERT_TRUE(world->LoadMap("overworld1.wmap"));
  QuestMap map;
  map.Build(
      book, [&world](int x, int y) { return IsFilledRoom(*world, x, y); },
      [&world](int x, int y, int* toX, int* toY) { return StairsLeadTo(*world, x, y, toX, toY); });
  EXPECT_EQ(Corners(map.ExtentFor(book, 7, 7)), (std::array<int, 4>{3, 2, 11, 9}));
  EXPECT_EQ(Corners(map.ExtentFor(book, 7, 20)), (std::array<int, 4>{6, 17, 9, 20}));
  EXPECT_EQ(Corners(map.ExtentFor(book, 11, 17)), (std::array<int, 4>{11, 17, 14, 21}));
  // Every cave room is marked at an overworld room whose stairs lead down
  // into that very cave (a room of it, or one joined to it).
  int caveRooms = 0;
  for (int y = 0; y < QuestBook::kRoomsY; ++y) {
    for (int x = 0; x < QuestBook::kRoomsX; ++x) {
      if (book.AreaOf(x, y) != QuestBook::kAreaCave) continue;
      ++caveRooms;
      int markX = -1, markY = -1;
      ASSERT_TRUE(map.MarkedRoom(book, x, y, &markX, &markY)) << "cave room " << x << "," << y;
      EXPECT_TRUE(map.IsOverworldRoom(markX, markY)) << markX << "," << markY;
      int toX = -1, toY = -1;
      ASSERT_TRUE(StairsLeadTo(*world, markX, markY, &toX, &toY)) << markX << "," << markY;
      int landingMarkX = -1, landingMarkY = -1;
      ASSERT_TRUE(map.MarkedRoom(book, toX, toY, &landingMarkX, &landingMarkY));
      EXPECT_EQ((std::array<int, 2>{landingMarkX, landingMarkY}), (std::array<int, 2>{markX, markY}));
    }
  }
  EXPECT_GE(caveRooms, 6);
  // The pit cave's mouth and hall, under the pit in (5, 5).
  for (const std::array<int, 2>& room : {std::array<int, 2>{2, 13}, std::array<int, 2>{2, 12}}) {
    int markX = -1, markY = -1;
    ASSERT_TRUE(map.MarkedRoom(book, room[0], room[1], &markX, &markY));
    EXPECT_EQ((std::array<int, 2>{markX, markY}), (std::array<int, 2>{5, 5}));
  }
}
