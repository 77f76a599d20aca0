// SaveGame: one quest slot's progress, as the save file keeps it. The host
// keeps the world's progress (doors opened, the quest objects done, the rooms
// seen, the quest's figures and time); every program keeps
// its own hero (health, counters, items in hand, where it stands and the
// staircases it came down by). A client keeps the world part it last had as a
// host untouched: the host's world is the one played.
//
// Plain fields only: the save file's reader (savefile.cpp) fills them from
// one table of keys and ranges, and the world check (savecheck.cpp) tests the
// places in them against the world before the game uses any.
#pragma once

#include <cstdint>
#include <vector>

// A tile, in map columns and rows.
struct SavedTile {
  int32_t column = 0;
  int32_t row = 0;
  bool operator==(const SavedTile&) const = default;
};

// A door that was closed in the world map and has been opened (by a key, a
// push block or a cleared room).
struct SavedDoor {
  int32_t roomColumn = 0;
  int32_t roomRow = 0;
  int32_t side = 0;  // the renderer's OpenDoor sides: 1 top, 2 bottom, 3 right, 4 left
  bool operator==(const SavedDoor&) const = default;
};

// A room of the world's room grid (QuestBook::kRoomsX x kRoomsY).
struct SavedRoom {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const SavedRoom&) const = default;
};

struct SaveGame {
  static constexpr int kNameBytes = 64;  // as the player's name in the set-up

  char playerName[kNameBytes] = {};  // printable characters only
  float questSeconds = 0.0f;         // time played in this quest

  // ----- the hero
  float maxHealth = 3.0f;  // hearts
  float health = 3.0f;
  int32_t keys = 0;
  int32_t dralms = 0;
  int32_t sword = 0;      // the hero's sword index, -1 for none
  int32_t boomerang = 0;  // the hero's boomerang index, -1 for none
  int32_t selectedItem = 1;
  float x = 0.0f;  // pixels, the hero's position
  float y = 0.0f;
  SavedTile standUpTile;                // where a fallen hero stands up
  std::vector<SavedTile> returnPoints;  // staircases taken down, the last one last

  // ----- the world
  std::vector<SavedDoor> openedDoors;
  std::vector<int32_t> objectsDone;  // QuestBook object indexes: chests opened, prizes taken ...
  std::vector<SavedRoom> roomsSeen;
  int32_t deaths = 0;  // both heroes'
  int32_t monstersBeaten = 0;
  bool treasureTaken = false;

  bool operator==(const SaveGame&) const = default;
};
