/*
 * Serializes the rooms a QuestState has seen as a count followed by column and row byte pairs in
 * row order, and replays such a payload onto a QuestMap.
 */
#include "game/world/roomsseenmessage.h"

namespace {

constexpr uint32_t kCountBytes = 2, kRoomBytes = 2;

}  // namespace

uint32_t RoomsSeenPayloadBytes(const QuestState& state) {
  // For example, three rooms seen take 2 + 3 × 2 = 8 bytes.
  return kCountBytes + kRoomBytes * static_cast<uint32_t>(state.RoomsSeen());
}

bool WriteRoomsSeen(const QuestState& state, NetStream* stream) {
  // The count matches the pairs written below, since RoomsSeen counts exactly the set flags of the
  // grid.
  if (!stream->WriteValue(static_cast<uint16_t>(state.RoomsSeen()))) return false;
  for (int y = 0; y < QuestBook::kRoomsY; ++y) {
    for (int x = 0; x < QuestBook::kRoomsX; ++x) {
      if (!state.WasRoomSeen(x, y)) continue;
      if (!stream->WriteValue(static_cast<uint8_t>(x)) || !stream->WriteValue(static_cast<uint8_t>(y)))
        return false;
    }
  }
  return true;
}

int ReadRoomsSeen(NetStream* payload, QuestMap* map) {
  uint16_t count = 0;
  if (!payload->ReadValue(count)) return -1;
  for (int i = 0; i < count; ++i) {
    uint8_t x = 0, y = 0;
    if (!payload->ReadValue(x) || !payload->ReadValue(y)) return -1;
    map->MarkPartnerRoom(x, y);
  }
  return count;
}
