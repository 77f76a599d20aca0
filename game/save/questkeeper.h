// QuestKeeper: the game's link to its quest slot. It takes the save of the
// chosen slot into the world and the local hero at start, and writes them
// back on every room change, every find and at exit. The host keeps the
// world's progress and its hero; a client keeps only its hero (the host's
// world is the one played) and carries the world part of its file over
// unchanged.
//
// It also answers the save's world check, from the world map's doors as
// loaded (before any was opened) and its tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "game/render/rendprael.h"
#include "game/save/savecheck.h"
#include "game/save/saveslots.h"

class Aveth;
class QuestState;

class QuestKeeper : public SaveWorld {
 public:
  // What a save is taken on: the moments the game keeps its progress.
  static constexpr const char* kOnRoomChange = "room change";
  static constexpr const char* kOnFind = "find";
  static constexpr const char* kOnExit = "exit";

  // The slot (1 to kSlotCount) in the saves folder; slot 0 keeps nothing.
  // A new quest ignores the slot's save (which becomes the backup at the
  // first save). `takeBackup`: a damaged or missing save's good backup is
  // taken instead of offered.
  void Choose(const char* folder, int slot, bool newQuest, bool takeBackup);
  const char* GetFolder() const { return m_folder; }
  bool IsKeeping() const { return m_slot != 0; }
  int GetSlot() const { return m_slot; }

  // Once the world map and the local hero exist: loads the slot and places
  // its values in the world (the host only), the quest's state (which the
  // keeper reads from then on at every save) and the hero. `message` gets a
  // line for the player when the save was damaged or cannot be played. A
  // newer build's save, or a backup offered (BackupOffered: nothing was
  // loaded), leaves the keeper keeping nothing until it is chosen again.
  SlotStart Start(PraelRenderer* world, Aveth* hero, QuestState* state, bool host, const char* playerName,
                  char* message, size_t messageSize);
  // Writes the slot; false (logged) when it could not.
  bool Save(const Aveth& hero, bool host, const char* why);
  // Saves when the hero found something or a door opened since the last
  // save; run once a frame.
  void SaveOnFind(const Aveth& hero, bool host);
  // The doors opened in the world so far, as a host tells a joining client.
  std::vector<SavedDoor> OpenedDoors() const;

  int MapDoorState(int roomColumn, int roomRow, int side) const override;
  bool TileStandable(int column, int row) const override;
  size_t QuestObjectCount() const override;

 private:
  // What a find changes; a save is due when it differs from the last one.
  struct ProgressMark {
    int32_t keys = -1;
    float maxHealth = -1.0f;
    int32_t sword = -2;
    int32_t boomerang = -2;
    size_t openedDoors = 0;
    size_t objectsDone = 0;
    bool treasureTaken = false;
    bool operator==(const ProgressMark&) const = default;
  };
  ProgressMark MarkOf(const Aveth& hero) const;
  // Calls visit(column, row, side) for every door the map has closed and
  // the world has opened.
  template <typename Visit>
  void VisitOpenedDoors(Visit visit) const;
  void TakeFrom(const Aveth& hero, bool host);
  // The host's world part: doors, quest objects, rooms seen, figures.
  void TakeQuestFrom(const QuestState& state);
  void GiveTo(Aveth* hero, bool host) const;

  char m_folder[1024] = {};
  int m_slot = 0;
  bool m_newQuest = false;
  bool m_takeBackup = false;
  PraelRenderer* m_world = nullptr;  // borrowed; set by Start
  QuestState* m_state = nullptr;     // borrowed; set by Start
  SaveGame m_save;                   // as last loaded or saved
  ProgressMark m_lastMark;
  int32_t m_mapDoors[PraelRenderer::kRoomCount][4] = {};  // the map's doors before any was opened
};
