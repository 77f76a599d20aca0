// A save with a value in every field, the one the version fixtures were
// written from (version 1 without the quest's state).
#pragma once

#include <cstring>

#include "game/save/savegame.h"

namespace save_test {

inline SaveGame SampleGame() {
  SaveGame game;
  std::strcpy(game.playerName, "Anna of the Lake");
  game.questSeconds = 754.3333f;
  game.maxHealth = 5.0f;
  game.health = 2.75f;
  game.keys = 3;
  game.dralms = 999;
  game.sword = 1;
  game.boomerang = -1;
  game.selectedItem = 3;
  game.x = 3488.125f;
  game.y = 1088.3334f;
  game.standUpTile = {120, 83};
  game.returnPoints = {{118, 80}, {40, 300}};
  game.openedDoors = {{7, 6, 3}, {15, 37, 4}};
  game.objectsDone = {0, 5, 17};
  game.roomsSeen = {{7, 7}, {6, 3}, {11, 17}};
  game.deaths = 4;
  game.monstersBeaten = 31;
  game.treasureTaken = true;
  return game;
}

// The quest objects the worlds of the save tests have.
constexpr size_t kQuestObjects = 20;

// The sample as a version 1 file kept it, converted to this version: no
// quest object done, no figures, and the room of its place seen.
inline SaveGame SampleGameFromVersion1() {
  SaveGame game = SampleGame();
  game.objectsDone.clear();
  game.roomsSeen = {{6, 3}};
  game.deaths = 0;
  game.monstersBeaten = 0;
  game.treasureTaken = false;
  return game;
}

}  // namespace save_test
