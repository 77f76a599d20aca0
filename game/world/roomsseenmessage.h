// The rooms the host's quest has seen, as the server tells a client that
// joins (MSG_ROOMS_SEEN), so that the client's HUD map shows them too:
// u16 count, then that many pairs of u8 room column, u8 room row.
#pragma once

#include <cstdint>

#include "game/net/net.h"
#include "game/world/questmap.h"
#include "game/world/queststate.h"

// Bytes the payload of these rooms seen takes.
uint32_t RoomsSeenPayloadBytes(const QuestState& state);
// Writes the payload; false when the stream has no room for it.
bool WriteRoomsSeen(const QuestState& state, NetStream* stream);
// Marks each room of a received payload on the map as seen by the partner
// (rooms outside the world are ignored). The number of rooms read, or -1
// when the payload is shorter than its count says (the rooms before the cut
// stay marked: a room seen is harmless).
int ReadRoomsSeen(NetStream* payload, QuestMap* map);
