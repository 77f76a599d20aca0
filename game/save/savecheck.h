// The check of a save against the world it is to be played in: every place
// in it must be one a hero can stand on, every opened door one the world map
// has closed, every quest object done one the world's quest has; nothing is
// done, opened or seen twice. Run before any value of the save is used.
#pragma once

#include <cstddef>

#include "game/save/savefile.h"
#include "game/save/savegame.h"

// What the check asks of the world.
class SaveWorld {
 public:
  virtual ~SaveWorld() = default;
  // The door state (DoorState) the world map gives wall `side` (1 top,
  // 2 bottom, 3 right, 4 left) of a room, before anything was opened.
  virtual int MapDoorState(int roomColumn, int roomRow, int side) const = 0;
  // Whether a hero may stand with its feet on this map tile.
  virtual bool TileStandable(int column, int row) const = 0;
  // How many objects the world's quest has (QuestBook::Objects()).
  virtual size_t QuestObjectCount() const = 0;
};

// False, with `problem` saying which value and why, when the save does not
// fit the world.
bool CheckSaveAgainstWorld(const SaveGame& game, const SaveWorld& world, SaveProblem* problem);
