// The quest's proof on three dungeon rooms in a row: west (6, 7), the start
// room (7, 7) and east (8, 7), whose guardian keeps the treasure. The start
// room's side doors vary, and its finds, wares and barriers.
#include "quest_walk.h"

#include <gtest/gtest.h>

#include "quest.h"
#include "tile_rules.h"
#include "validator.h"
#include "world_fixture.h"

namespace {

using World::QuestItem;
using World::QuestObjectKind;
using World::RoomId;

// kWest and kEast are the start room's neighbours on either side, on the same row of the world
// grid; the quest texts below print the start room as "(7, 7)".
constexpr RoomId kWest{6, 7};
constexpr RoomId kEast{8, 7};

// Builds one quest object. The defaults make a single key with no price, so a find needs only its
// kind, room and cell. For example, Object(kWare, kStart, 5, 3, kBow, 1, 20) is one bow on sale
// for 20.
World::QuestObject Object(QuestObjectKind kind, RoomId room, int c, int r, QuestItem item = QuestItem::kKey,
                          int count = 1, int price = 0) {
  World::QuestObject object;
  object.kind = kind;
  object.room = room;
  object.c = c;
  object.r = r;
  object.item = item;
  object.count = count;
  object.price = price;
  return object;
}

// Doors of `state` join the start room to both neighbours through row 5.
World::WorldMap ThreeRooms(int state) {
  // Each of the three rooms gets ground in columns 2 to 13 and rows 1 to 9, and is flagged as
  // dungeon.
  World::WorldMap map = WorldTest::SoundMap();
  for (RoomId room : {kWest, WorldTest::kStartRoom, kEast}) {
    WorldTest::Carve(map, room, 2, 13, 1, 9, WorldTest::kGround);
    map.Room(room).dungeonFlag = 1;
  }
  // Columns 1 and 14 of the start room go back to rock, so its side doors at row 5 are the only
  // ways out.
  WorldTest::Carve(map, WorldTest::kStartRoom, 1, 1, 1, 9, WorldTest::kRock);
  WorldTest::Carve(map, WorldTest::kStartRoom, 14, 14, 1, 9, WorldTest::kRock);
  // Every right edge cell at row 5 gets tile 120 and every left edge cell gets 121, on both joins
  // alike.
  map.SetRoomTile(0, WorldTest::kStartRoom, 15, 5, 120);
  map.SetRoomTile(0, kEast, 0, 5, 121);
  // Column 1 of the east room and column 14 of the west room lie outside the carved 2 to 13 range.
  // They are cleared here so each edge cell meets floor; the barrier cases later sit on east (1,
  // 5).
  map.SetRoomTile(0, kEast, 1, 5, 0);
  map.SetRoomTile(0, WorldTest::kStartRoom, 0, 5, 121);
  map.SetRoomTile(0, kWest, 15, 5, 120);
  map.SetRoomTile(0, kWest, 14, 5, 0);
  // The door state and the door tile drawn for it are set together on each wall; a state without
  // its door cells is a fault of its own in the validator tests.
  map.Room(WorldTest::kStartRoom).doors[World::kWallRight] = state;
  map.Room(WorldTest::kStartRoom).doors[World::kWallLeft] = state;
  map.SetRoomTile(0, WorldTest::kStartRoom, 14, 5, World::DoorTile(World::kWallRight, state, 0));
  map.SetRoomTile(0, WorldTest::kStartRoom, 1, 5, World::DoorTile(World::kWallLeft, state, 0));
  return map;
}

// The treasure is the prize of a room with a guardian, both in the east room, so every case's goal
// is beyond the start room's right door.
World::Quest GuardedTreasure() {
  World::Quest quest;
  quest.objects.push_back(Object(QuestObjectKind::kGuardian, kEast, 7, 3));
  quest.objects.push_back(Object(QuestObjectKind::kPrize, kEast, 7, 7, QuestItem::kTreasure));
  return quest;
}

struct QuestCase {
  const char* name;
  int doors;
  // Appended after the guardian and the prize, so the prize's problems keep coming from the same
  // two objects in every case.
  std::vector<World::QuestObject> extra;  // added to the guarded treasure
  // Items the hero starts with, as item and count pairs.
  std::vector<World::KitEntry> kit;
  // Otherwise a piece of text that the first reported problem must contain.
  const char* problem;  // nullptr: the quest can be finished
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const QuestCase& c, std::ostream* out) { *out << c.name; }

class QuestProof : public testing::TestWithParam<QuestCase> {};

TEST_P(QuestProof, FindsTheWayToTheTreasureOrSaysWhyNot) {
  World::Quest quest = GuardedTreasure();
  for (const World::QuestObject& object : GetParam().extra) quest.objects.push_back(object);
  quest.kit = GetParam().kit;
  const std::vector<World::QuestProblem> problems = World::ProveQuest(ThreeRooms(GetParam().doors), quest);
  if (GetParam().problem == nullptr) {
    // The streamed text is only built when the expectation fails, so front() is only called on a
    // vector that is not empty.
    EXPECT_TRUE(problems.empty()) << problems.front().text;
  } else {
    // ASSERT stops the test here, so the front() below never runs on an empty vector.
    ASSERT_FALSE(problems.empty());
    EXPECT_NE(problems.front().text.find(GetParam().problem), std::string::npos) << problems.front().text;
  }
}

const RoomId kStart = WorldTest::kStartRoom;
// Two locked doors need two keys. A single found key can go west and strand the treasure, so it
// fails, while a chest key plus one key in the kit covers either order. The kit key opening the
// west door finds the two keys there, which then open the east door. The ware cases buy the bow
// that opens the barrier with the dralms found in the west room: a price of 20 against 20 found
// succeeds, and 20 against 19 does not.
const QuestCase kCases[] = {
    {"OpenDoors", World::kDoorOpen, {}, {}, nullptr},
    {"LockedDoorsWithoutKeys", World::kDoorLocked, {}, {}, "cannot be reached after opening no locked door"},
    // One key and two doors: spent on the west door it leaves the treasure shut away.
    {"OneKeySpentOnTheWrongDoor",
     World::kDoorLocked,
     {Object(QuestObjectKind::kChest, kStart, 5, 3, QuestItem::kKey)},
     {},
     "after opening room (7, 7) left"},
    {"KeysForEveryOrder",
     World::kDoorLocked,
     {Object(QuestObjectKind::kChest, kStart, 5, 3, QuestItem::kKey)},
     {{QuestItem::kKey, 1}},
     nullptr},
    {"KeyBehindTheWestDoorOpensTheEast",
     World::kDoorLocked,
     {Object(QuestObjectKind::kItem, kWest, 5, 3, QuestItem::kKey),
      Object(QuestObjectKind::kItem, kWest, 6, 3, QuestItem::kKey)},
     {{QuestItem::kKey, 1}},
     nullptr},
    {"BarrierOpenedByTheBowFromAChest",
     World::kDoorOpen,
     {Object(QuestObjectKind::kBarrier, kEast, 1, 5, QuestItem::kBow),
      Object(QuestObjectKind::kChest, kStart, 5, 3, QuestItem::kBow)},
     {},
     nullptr},
    {"BarrierWithoutItsItem",
     World::kDoorOpen,
     {Object(QuestObjectKind::kBarrier, kEast, 1, 5, QuestItem::kBow)},
     {},
     "cannot be reached"},
    {"WareBoughtWithTheDralmsFound",
     World::kDoorOpen,
     {Object(QuestObjectKind::kBarrier, kEast, 1, 5, QuestItem::kBow),
      Object(QuestObjectKind::kItem, kWest, 5, 3, QuestItem::kDralms, 20),
      Object(QuestObjectKind::kWare, kStart, 5, 3, QuestItem::kBow, 1, 20)},
     {},
     nullptr},
    {"WareTooDear",
     World::kDoorOpen,
     {Object(QuestObjectKind::kBarrier, kEast, 1, 5, QuestItem::kBow),
      Object(QuestObjectKind::kItem, kWest, 5, 3, QuestItem::kDralms, 19),
      Object(QuestObjectKind::kWare, kStart, 5, 3, QuestItem::kBow, 1, 20)},
     {},
     "cannot be reached"},
    {"SecondSword",
     World::kDoorOpen,
     {Object(QuestObjectKind::kChest, kStart, 5, 3, QuestItem::kSword),
      Object(QuestObjectKind::kItem, kWest, 5, 3, QuestItem::kSword)},
     {},
     "a second sword"},
    {"ObjectInRock",
     World::kDoorOpen,
     {Object(QuestObjectKind::kChest, kStart, 0, 0, QuestItem::kKey)},
     {},
     "does not stand on a floor cell"},
    {"TreasureLyingFree",
     World::kDoorOpen,
     {Object(QuestObjectKind::kItem, kWest, 5, 3, QuestItem::kTreasure)},
     {},
     "the treasure is not the prize of a guardian's room"},
};

INSTANTIATE_TEST_SUITE_P(Worlds, QuestProof, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<QuestCase>& info) {
                           // gtest needs each name to be a valid identifier and unique, which the
                           // case names are.
                           return std::string(info.param.name);
                         });

TEST(QuestProof, AWorldWithoutTreasureHasNoEnd) {
  // With no objects at all, the only problem reported is that the quest has no end.
  const std::vector<World::QuestProblem> problems =
      World::ProveQuest(ThreeRooms(World::kDoorOpen), World::Quest());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].text, "the world holds no treasure: the quest has no end");
}

TEST(QuestProof, NamesAFindNoHeroReaches) {
  World::WorldMap map = ThreeRooms(World::kDoorOpen);
  // Room (7, 8) gets floor but no opened edge, so nothing joins it to the three rooms.
  WorldTest::Carve(map, RoomId{7, 8}, 2, 13, 1, 9, WorldTest::kGround);  // walled off from the start room
  World::Quest quest = GuardedTreasure();
  quest.objects.push_back(Object(QuestObjectKind::kItem, RoomId{7, 8}, 5, 5, QuestItem::kHeart));
  const std::vector<World::QuestProblem> problems = World::ProveQuest(map, quest);
  ASSERT_EQ(problems.size(), 1u);
  // The exact text names the item by its cell within its room.
  EXPECT_EQ(problems[0].text, "no hero reaches the item at (5, 5)");
}

// The treasure lies open to the east from the start; a find behind the
// locked west door must still be on a route, past the treasure.
TEST(QuestProof, WalksOnPastAnEarlyTreasureToTheFindsBehindLockedDoors) {
  World::WorldMap map = ThreeRooms(World::kDoorOpen);
  // Only the west door becomes locked; the east door stays open, so the treasure is reachable
  // before any key is spent.
  map.Room(WorldTest::kStartRoom).doors[World::kWallLeft] = World::kDoorLocked;
  map.SetRoomTile(0, WorldTest::kStartRoom, 1, 5, World::DoorTile(World::kWallLeft, World::kDoorLocked, 0));
  World::Quest quest = GuardedTreasure();
  quest.objects.push_back(Object(QuestObjectKind::kItem, kWest, 5, 5, QuestItem::kHeart));
  // The single kit key is what opens the west door to reach the heart.
  quest.kit = {{QuestItem::kKey, 1}};
  const std::vector<World::QuestProblem> problems = World::ProveQuest(map, quest);
  EXPECT_TRUE(problems.empty()) << problems.front().text;
}

}  // namespace

namespace {

// True when the faults include an unreachable-room fault for exactly this room.
bool HasUnreachable(const std::vector<World::Fault>& faults, RoomId room) {
  for (const World::Fault& fault : faults) {
    if (fault.kind == World::FaultKind::kUnreachableRoom && fault.room == room) return true;
  }
  return false;
}

TEST(QuestProof, TheValidatorWalksThroughBarriersTheQuestOpens) {
  World::WorldMap map = ThreeRooms(World::kDoorOpen);
  // This cuts the only path from the start room to the east room.
  map.SetRoomTile(0, kEast, 1, 5, WorldTest::kRock);  // the barrier's own tile blocks
  // A spawn range makes the east room populated, which is what makes an unreachable east room a
  // fault at all.
  map.Room(kEast).spawns[0] = World::SpawnRange{1, 1};
  EXPECT_TRUE(HasUnreachable(World::ValidateMap(map), kEast));
  World::WalkGates barriers;
  // Marking the barrier's cell open lets the validator's walk pass the rock tile there.
  barriers.barriers[World::CellIndex(kEast, 1, 5)] = World::kBarrierOpen;
  EXPECT_FALSE(HasUnreachable(World::ValidateMap(map, &barriers), kEast));
}

}  // namespace
