// The save file: a SaveGame as text, and back. The format is described at
// the top of savefile.cpp. Reading checks the magic word, the version, the
// check word and every value's range; what it cannot check alone (places
// and doors that must exist in the world) is savecheck.h's.
#pragma once

#include <cstddef>
#include <string>

#include "game/save/savegame.h"

// The version this build writes. A file of an older version is converted
// step by step when read; a newer one is refused.
inline constexpr int kSaveVersion = 2;
// No save comes near this; a larger file is not read at all.
inline constexpr size_t kMaxSaveBytes = 64 * 1024;

enum class SaveStatus {
  Loaded,
  Missing,   // no file: an empty slot
  Damaged,   // unreadable, cut short, a wrong check word, or a value out of range
  TooNew,    // written by a newer build
  NotSaved,  // the file could not be written
};

// What went wrong, in one line a player can read ("line 4: keys 1200 is
// outside 0 to 999").
struct SaveProblem {
  SaveStatus status = SaveStatus::Loaded;
  char text[160] = {};
  void Set(SaveStatus newStatus, const char* format, ...) __attribute__((format(printf, 3, 4)));
};

// The whole file for `game`, check word included.
std::string WriteSaveText(const SaveGame& game);

// Reads a file's bytes into `game`; false (with `problem` saying why) when
// any check fails, and then `game` is unspecified.
bool ReadSaveText(const char* bytes, size_t size, SaveGame* game, SaveProblem* problem);
