// A save with a value in every field, the one the version fixtures were
// written from.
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
  return game;
}

}  // namespace save_test
