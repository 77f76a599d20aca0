// The quest slots: three save files in the saves folder ("slot1.sav" ...),
// each with the save before it kept as a backup ("slot1.sav.bak"). A save
// that fails its check word or its checks is never loaded and never
// overwritten: it is renamed aside ("slot1.sav.damaged"), and its backup,
// when good, is offered: taken only when the player says so.
#pragma once

#include <cstddef>
#include <ctime>

#include "game/save/savecheck.h"
#include "game/save/savefile.h"
#include "game/save/savegame.h"

inline constexpr int kSlotCount = 3;
inline constexpr const char* kSavesFolderName = "saves";

// The saves folder: "saves" in the user's data folder (beside the game
// when it runs from the build). False (logged) when there is none.
bool SavesFolder(char* out, size_t size);

// The file of `slot` (1 to kSlotCount) in `folder`, with `suffix` ("" for
// the save itself, ".bak", ".damaged"). False when it does not fit.
bool SlotPath(const char* folder, int slot, const char* suffix, char* out, size_t size);

// Reads one save file. Missing when there is none; Damaged or TooNew with
// the reason; the file is left as it is.
bool ReadSaveFile(const char* path, SaveGame* game, SaveProblem* problem);

// Writes the slot's save atomically; the save it replaces becomes the
// backup. False (logged) when the save could not be written: the old one is
// still in place.
bool WriteSlot(const char* folder, int slot, const SaveGame& game);

// What a slot holds, for the slot list.
struct SlotSummary {
  SaveStatus status = SaveStatus::Missing;
  SaveGame game;       // when Loaded
  time_t savedAt = 0;  // the file's time, when Loaded
};
void ReadSlotSummaries(const char* folder, SlotSummary summaries[kSlotCount]);
// The slot saved last; 0 when no slot holds a save.
int NewestSlot(const SlotSummary summaries[kSlotCount]);
// The first slot without a save; 0 when all are taken.
int FirstEmptySlot(const SlotSummary summaries[kSlotCount]);

// How a slot's save was found when the game started in it.
enum class SlotStart {
  NewQuest,    // no save: a new quest
  Continued,   // the save was loaded
  FromBackup,  // the save was damaged (or gone) and the backup was taken, as asked
  Damaged,     // the save (and its backup) were damaged and set aside: a new quest
  TooNew,      // saved by a newer build: left alone, not to be played here
  // The save was damaged and set aside (or is gone) and the backup is good:
  // nothing was loaded; the player chooses between the backup and a new quest.
  BackupOffered,
};

// Loads the slot for a game in `world`: the save; when the save is damaged or
// missing and its backup is good, the backup if `takeBackup`, else nothing
// (BackupOffered). `message` gets one line for the player when anything was
// wrong (what, which file was set aside, what the game does now), for the
// caller to show and log.
SlotStart LoadSlot(const char* folder, int slot, const SaveWorld& world, bool takeBackup, SaveGame* game,
                   char* message, size_t messageSize);
