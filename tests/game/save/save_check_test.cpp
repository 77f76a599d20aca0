// The check of a save against the world: places a hero cannot stand on,
// doors the map does not have closed and quest objects the world's quest
// lacks are refused before anything is used.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "game/render/rendprael_room.h"
#include "game/save/savecheck.h"
#include "tests/game/save/save_fixtures.h"

namespace {

// A world whose map column 0 is solid rock and whose doors are those the
// sample opens, locked, pushed and shuttered.
class RockWorld : public SaveWorld {
 public:
  int MapDoorState(int roomColumn, int roomRow, int side) const override {
    if (roomColumn == 7 && roomRow == 6 && side == 3) return DOOR_LOCKED;
    if (roomColumn == 15 && roomRow == 37 && side == 4) return DOOR_SHUTTER;
    if (roomColumn == 2 && roomRow == 2 && side == 1) return DOOR_PUSH_BLOCK;
    if (roomColumn == 2 && roomRow == 2 && side == 2) return DOOR_OPEN;
    return DOOR_NONE;
  }
  bool TileStandable(int column, int) const override { return column != 0; }
  size_t QuestObjectCount() const override { return save_test::kQuestObjects; }
};

}  // namespace

TEST(SaveCheck, EveryPlaceAndDoorMustFitTheWorld) {
  struct Case {
    const char* what;
    std::function<void(SaveGame*)> change;
    const char* reason;  // null: the save fits
  };
  const Case cases[] = {
      {"the sample", [](SaveGame*) {}, nullptr},
      {"a pushed door",
       [](SaveGame* g) {
         g->openedDoors.push_back({2, 2, 1});
       },
       nullptr},
      // The feet, 16 pixels right of the left edge, decide the tile.
      {"hero in rock", [](SaveGame* g) { g->x = 0.0f; }, "the hero's place"},
      {"feet just clear of rock", [](SaveGame* g) { g->x = 16.0f; }, nullptr},
      {"stand-up tile in rock",
       [](SaveGame* g) {
         g->standUpTile = {0, 5};
       },
       "stand-up tile"},
      {"staircase in rock",
       [](SaveGame* g) {
         g->returnPoints.push_back({0, 9});
       },
       "staircase"},
      {"door the map has open",
       [](SaveGame* g) {
         g->openedDoors.push_back({2, 2, 2});
       },
       "no closed door"},
      {"door the map lacks",
       [](SaveGame* g) {
         g->openedDoors.push_back({3, 3, 1});
       },
       "no closed door"},
      {"door opened twice",
       [](SaveGame* g) {
         g->openedDoors.push_back({7, 6, 3});
       },
       "opened twice"},
      {"the quest's last object", [](SaveGame* g) { g->objectsDone.push_back(save_test::kQuestObjects - 1); },
       nullptr},
      {"an object the quest lacks", [](SaveGame* g) { g->objectsDone.push_back(save_test::kQuestObjects); },
       "the world's quest has 20 objects"},
      {"an object done twice", [](SaveGame* g) { g->objectsDone.push_back(5); }, "done twice"},
      {"a room seen twice",
       [](SaveGame* g) {
         g->roomsSeen.push_back({6, 3});
       },
       "seen twice"},
  };
  const RockWorld world;
  for (const Case& c : cases) {
    SaveGame game = save_test::SampleGame();
    c.change(&game);
    SaveProblem problem;
    const bool fits = CheckSaveAgainstWorld(game, world, &problem);
    EXPECT_EQ(fits, c.reason == nullptr) << c.what << ": " << problem.text;
    if (c.reason != nullptr) {
      EXPECT_EQ(problem.status, SaveStatus::Damaged) << c.what;
      EXPECT_NE(std::strstr(problem.text, c.reason), nullptr) << c.what << ": " << problem.text;
    }
  }
}
