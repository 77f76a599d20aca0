// The shipped world as a player meets it: walked from the start room through
// open edges, stairs, doors and exits.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entity_types.h"
#include "tile_rules.h"
#include "wmap.h"
#include "world_walk.h"

namespace {

using World::RoomId;
using World::WorldMap;

class ShippedWorld : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(map_.Load("overworld1.wmap", &error)) << error;
    // A barrier opens once a hero holds its item, which the quest's walk
    // proves is found; here they stand open.
    barriers_ = World::QuestBarriersBeside("overworld1.wmap");
    walk_ = World::WalkWorld(map_, &barriers_);
  }

  static bool HasTile(RoomId room, int c0, int c1, int r0, int r1, bool (*wanted)(uint8_t)) {
    for (int r = r0; r <= r1; ++r) {
      for (int c = c0; c <= c1; ++c) {
        if (wanted(map_.RoomTile(0, room, c, r))) return true;
      }
    }
    return false;
  }

  template <typename Visit>
  static void ForEachRoom(Visit visit) {
    for (int y = 0; y < World::kWorldRoomsY; ++y) {
      for (int x = 0; x < World::kWorldRoomsX; ++x) visit(RoomId{x, y}, map_.Room(RoomId{x, y}));
    }
  }

  static inline WorldMap map_;
  static inline World::WalkResult walk_;
  static inline World::WalkGates barriers_;
};

std::string Name(RoomId room) { return "(" + std::to_string(room.x) + ", " + std::to_string(room.y) + ")"; }

bool IsWater(uint8_t tile) { return tile == World::kWaterTile; }

TEST_F(ShippedWorld, EveryRoomWithContentIsReachableAndTheRestStaysEmpty) {
  ASSERT_TRUE(walk_.startFits);
  ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
    bool blocks = false;
    for (int r = 0; r < World::kRoomRows; ++r) {
      for (int c = 0; c < World::kRoomColumns; ++c) blocks = blocks || map_.RoomTile(1, room, c, r) != 0;
    }
    if (!walk_.Reached(room)) {
      EXPECT_FALSE(record.IsPopulated()) << "unreachable room " << Name(room) << " is populated";
      EXPECT_FALSE(blocks) << "unreachable room " << Name(room) << " has push blocks";
    }
  });
}

TEST_F(ShippedWorld, OverworldAroundTheStartRoomHasAtLeast70Rooms) {
  ASSERT_FALSE(walk_.legs.empty());
  const World::WalkLeg& overworld = walk_.legs[0];
  EXPECT_FALSE(overworld.fromStairs);
  int rooms = 0;
  ForEachRoom(
      [&](RoomId room, const World::RoomRecord&) { rooms += overworld.roomsReached[room.y * 16 + room.x]; });
  EXPECT_GE(rooms, 70);
  EXPECT_TRUE(overworld.roomsReached[7 * 16 + 7]);
}

TEST_F(ShippedWorld, SixCavesAndTwoDungeonsAreReachedByStairsAndLeftThroughTheirExits) {
  int caves = 0;
  int dungeons = 0;
  for (const World::WalkLeg& leg : walk_.legs) {
    if (!leg.fromStairs) continue;
    SCOPED_TRACE("stairs in room " + Name(leg.stairsRoom));
    EXPECT_TRUE(leg.arrivalFits);
    EXPECT_TRUE(leg.reachesExit) << "no way back from " << Name(leg.arrivalRoom);
    EXPECT_TRUE(map_.Room(leg.arrivalRoom).exitFlag)
        << "the stairs should end in a room that is left downwards";
    if (map_.Room(leg.arrivalRoom).dungeonFlag) {
      ++dungeons;
      int dungeonRooms = 0;
      ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
        dungeonRooms += leg.roomsReached[room.y * 16 + room.x] && record.dungeonFlag;
      });
      EXPECT_GE(dungeonRooms, 10);
    } else {
      ++caves;
    }
  }
  EXPECT_GE(caves, 6);
  EXPECT_GE(dungeons, 2);
}

TEST_F(ShippedWorld, DungeonUsesEveryDoorStateAndNeedsNoMoreKeysThanAHeroCarries) {
  std::set<int> states;
  ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
    if (!record.dungeonFlag || !walk_.Reached(room)) return;
    for (int32_t state : record.doors) states.insert(state);
  });
  for (int state = World::kDoorOpen; state <= World::kDoorLocked; ++state) {
    EXPECT_TRUE(states.count(state)) << "no door of state " << state;
  }
  EXPECT_GE(walk_.lockedDoorsMet, 1);
  // Heroes start without keys: the quest's chests and prizes hold one for
  // every locked door (worldc's quest walk proves they are found in time).
  std::ifstream quest("overworld1.quest");
  int keys = 0;
  for (std::string line; std::getline(quest, line);) {
    std::istringstream words(line);
    std::string kind, item;
    int x = 0, y = 0, c = 0, r = 0;
    if (words >> kind >> x >> y >> c >> r >> item && kind != "sign" && kind != "person" && item == "key")
      ++keys;
  }
  EXPECT_GE(keys, walk_.lockedDoorsMet);
}

TEST_F(ShippedWorld, EveryEnemyTypeSpawnsInAReachableRoom) {
  for (int type : World::kEnemyTypes) {
    bool spawns = false;
    ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
      spawns = spawns || (walk_.Reached(room) && record.Spawns(type));
    });
    EXPECT_TRUE(spawns) << World::EntityTypeName(type) << " (" << type << ") never appears";
  }
}

TEST_F(ShippedWorld, MurlasLiveInWaterAndBatsOverTilesOnlyTheyCross) {
  ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
    if (record.Spawns(World::kTypeMurla)) {
      EXPECT_TRUE(HasTile(room, 1, 14, 1, 9, IsWater)) << "Murlas without water in " << Name(room);
    }
    if (record.Spawns(World::kTypeBatBlue) || record.Spawns(World::kTypeBatRed)) {
      EXPECT_TRUE(HasTile(room, 1, 14, 1, 9, World::OnlyBatsCross))
          << "bats without a pit or deep water in " << Name(room);
    }
  });
}

// Enemies a room may hold at most, weighted by how hard each kind is to beat.
int Threat(const World::RoomRecord& record) {
  static const std::map<int, int> kWeight = {
      {World::kTypePelvokRed, 1}, {World::kTypePelvokBlue, 2}, {World::kTypeGorritRed, 2},
      {World::kTypeBatBlue, 2},   {World::kTypeBatRed, 2},     {World::kTypeSkeleton, 3},
      {World::kTypeMurla, 3},     {World::kTypeSnake, 3},      {World::kTypeGorritBlue, 4}};
  int threat = 0;
  for (const auto& [type, weight] : kWeight) threat += weight * std::max<int>(record.spawns[type].maximum, 0);
  return threat;
}

// The shore tiles 49 to 56 draw a sandy bank along some of their edges (49
// top, 50 bottom, 51 left, 52 right, 53 to 56 two of them); a bank between
// two cells of water draws sand across the river.
TEST_F(ShippedWorld, ShoreBanksFaceLandNeverWater) {
  struct Side {
    int dc, dr;
  };
  const Side kTop{0, -1}, kBottom{0, 1}, kLeft{-1, 0}, kRight{1, 0};
  const std::map<uint8_t, std::vector<Side>> banks = {
      {49, {kTop}},        {50, {kBottom}},      {51, {kLeft}},          {52, {kRight}},
      {53, {kTop, kLeft}}, {54, {kTop, kRight}}, {55, {kBottom, kLeft}}, {56, {kBottom, kRight}},
  };
  // Water with or without banks: the shores above and the inner corners.
  const auto water = [](uint8_t tile) { return (tile >= 48 && tile <= 56) || (tile >= 226 && tile <= 229); };
  ForEachRoom([&](RoomId room, const World::RoomRecord&) {
    for (int r = 0; r < World::kRoomRows; ++r) {
      for (int c = 0; c < World::kRoomColumns; ++c) {
        const auto bank = banks.find(map_.RoomTile(0, room, c, r));
        if (bank == banks.end()) continue;
        for (const Side& side : bank->second) {
          const int nc = c + side.dc;
          const int nr = r + side.dr;
          if (nc < 0 || nr < 0 || nc >= World::kRoomColumns || nr >= World::kRoomRows) continue;
          EXPECT_FALSE(water(map_.RoomTile(0, room, nc, nr)))
              << "room " << Name(room) << ", cell (" << c << ", " << r << "): tile " << int{bank->first}
              << " draws a bank toward the water of cell (" << nc << ", " << nr << ")";
        }
      }
    }
  });
}

// Trees, bushes, stumps, fences, dead trees, small rocks, graves and the rock
// hills' edges are drawn with sand behind them. A hill edge beside earth or
// undergrowth draws a pale rim along the hill; a thing standing in earth or
// undergrowth on all sides but one shows as a pale square there.
TEST_F(ShippedWorld, ThingsDrawnOnSandStandOnSandyGround) {
  const std::set<uint8_t> things = {1, 9, 10, 60, 63, 79, 92, 93, 111};
  const auto hillEdge = [](uint8_t tile) { return tile >= 202 && tile <= 213; };
  // Earth, earth with pebbles, brown rock, rock mass, undergrowth, thicket.
  const std::set<uint8_t> notSand = {32, 42, 34, 8, 62, 174};
  ForEachRoom([&](RoomId room, const World::RoomRecord&) {
    for (int r = 0; r < World::kRoomRows; ++r) {
      for (int c = 0; c < World::kRoomColumns; ++c) {
        const uint8_t tile = map_.RoomTile(0, room, c, r);
        const bool edge = hillEdge(tile);
        if (!edge && !things.count(tile)) continue;
        int sides = 0, bare = 0;
        for (const auto& [dc, dr] : {std::pair{0, -1}, {0, 1}, {-1, 0}, {1, 0}}) {
          const int nc = c + dc, nr = r + dr;
          if (nc < 0 || nr < 0 || nc >= World::kRoomColumns || nr >= World::kRoomRows) continue;
          const uint8_t beside = map_.RoomTile(0, room, nc, nr);
          ++sides;
          // Beside a hill edge the rock mass is its own inside, not ground.
          if (notSand.count(beside) && !(edge && beside == 8)) ++bare;
        }
        const bool showsSand = edge ? bare > 0 : (bare >= 2 && bare >= sides - 1);
        EXPECT_FALSE(showsSand) << "room " << Name(room) << ", cell (" << c << ", " << r << "): tile "
                                << int{tile} << " has sand behind it but stands beside earth or undergrowth";
      }
    }
  });
}

TEST_F(ShippedWorld, OverworldGetsHarderFurtherFromTheStart) {
  std::map<int, std::pair<int, int>> threatByDistance;  // distance -> (sum, rooms)
  const World::WalkLeg& overworld = walk_.legs[0];
  ForEachRoom([&](RoomId room, const World::RoomRecord& record) {
    if (!overworld.roomsReached[room.y * 16 + room.x]) return;
    const int distance = std::abs(room.x - 7) + std::abs(room.y - 7);
    threatByDistance[distance].first += Threat(record);
    threatByDistance[distance].second += 1;
  });
  ASSERT_GE(threatByDistance.size(), 4u);
  EXPECT_EQ(threatByDistance[0].first, 0) << "the start room is peaceful";
  double previous = -1;
  for (const auto& [distance, sum] : threatByDistance) {
    const double mean = double(sum.first) / sum.second;
    EXPECT_GT(mean, previous) << "rooms " << distance << " away are not harder than those nearer";
    previous = mean;
  }
}

}  // namespace
