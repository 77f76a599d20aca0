// QuestState: how far the quest has come in this game. One flag per object of
// the QuestBook (chest opened, item or prize taken, ware bought, barrier
// opened, guardian beaten; the index is the object's place in
// QuestBook::Objects()), the rooms of the world seen, and the figures the
// ending shows. The server's flags are the world's: it tells its client of
// each with message 18. Each program marks the rooms its own hero enters; the
// host's are the ones kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/questbook.h"

class QuestState {
 public:
  // One flag per QuestBook object, all not done; no room seen, the figures 0.
  void Reset(size_t objectCount);
  // False for an index out of range.
  bool IsDone(size_t objectIndex) const;
  // An index out of range is ignored.
  void MarkDone(size_t objectIndex);
  size_t ObjectCount() const { return m_done.size(); }
  // A prize has appeared (its room was cleared): it lies there until taken.
  // False for an index out of range, which MarkShown ignores.
  bool IsShown(size_t objectIndex) const;
  void MarkShown(size_t objectIndex);

  // The world's room grid, QuestBook::kRoomsX x kRoomsY; a room out of range
  // is ignored (and never seen).
  void MarkRoomSeen(int roomX, int roomY);
  bool WasRoomSeen(int roomX, int roomY) const;
  int RoomsSeen() const { return m_roomsSeen; }

  int32_t deaths = 0;          // both heroes, as the host counts them
  int32_t monstersBeaten = 0;  // by either hero
  bool treasureTaken = false;
  float questSeconds = 0.0f;  // time played in this quest (a continued quest goes on from its save)

 private:
  static bool InWorld(int roomX, int roomY);

  std::vector<bool> m_done;
  std::vector<bool> m_shown;
  std::vector<bool> m_seen = std::vector<bool>(QuestBook::kRoomsX * QuestBook::kRoomsY, false);
  int m_roomsSeen = 0;
};
