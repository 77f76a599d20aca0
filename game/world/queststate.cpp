/*
 * Keeps the quest's progress as flat bit vectors: done and shown flags per object, sized by Reset,
 * and a row-major room grid with a running count of distinct rooms seen. Every accessor checks
 * bounds, so an out-of-range index or room reads false and is ignored on write.
 */
#include "game/world/queststate.h"

void QuestState::Reset(size_t objectCount) {
  m_done.assign(objectCount, false);
  m_shown.assign(objectCount, false);
  m_seen.assign(QuestBook::kRoomsX * QuestBook::kRoomsY, false);
  m_roomsSeen = 0;
  deaths = 0;
  monstersBeaten = 0;
  treasureTaken = false;
  questSeconds = 0.0f;
}

bool QuestState::IsDone(size_t objectIndex) const {
  return objectIndex < m_done.size() && m_done[objectIndex];
}

void QuestState::MarkDone(size_t objectIndex) {
  if (objectIndex < m_done.size()) m_done[objectIndex] = true;
}

bool QuestState::IsShown(size_t objectIndex) const {
  return objectIndex < m_shown.size() && m_shown[objectIndex];
}

void QuestState::MarkShown(size_t objectIndex) {
  if (objectIndex < m_shown.size()) m_shown[objectIndex] = true;
}

bool QuestState::InWorld(int roomX, int roomY) {
  return roomX >= 0 && roomX < QuestBook::kRoomsX && roomY >= 0 && roomY < QuestBook::kRoomsY;
}

void QuestState::MarkRoomSeen(int roomX, int roomY) {
  if (!InWorld(roomX, roomY) || m_seen[roomY * QuestBook::kRoomsX + roomX]) return;
  m_seen[roomY * QuestBook::kRoomsX + roomX] = true;
  // Counted only the first time a room is marked, so RoomsSeen always equals the number of set
  // flags.
  ++m_roomsSeen;
}

bool QuestState::WasRoomSeen(int roomX, int roomY) const {
  return InWorld(roomX, roomY) && m_seen[roomY * QuestBook::kRoomsX + roomX];
}
