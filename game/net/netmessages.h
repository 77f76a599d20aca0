// The game's message types, carried by NetConnection after the handshake.
// Payloads are described where each message is built and read.
#pragma once

#include <cstdint>

enum GameMessage : uint32_t {
  MSG_PLAYER_STATE = 0,  // hero x, y, direction, health (+ boomerangs from the server)
  MSG_ENTER_ROOM = 1,    // the client's scroll into a room ended: room column, row
  MSG_ENTITY_STATE = 2,  // count, then that many entity state records
  MSG_SPAWN = 3,         // a new entity's 24-byte state record
  MSG_CULL = 4,          // uid of an entity taken out of the world
  MSG_CHAT = 5,          // length, then zero-terminated text
  MSG_HIT = 6,           // uid, x, y, health, flash time, direction, push distance
  MSG_ATTACK = 7,        // the attacking hero's position
  MSG_DEATH = 8,         // uid of an entity that died
  MSG_TURN_FIRE = 9,     // uid of an enemy, the direction it turns to and fires in
  MSG_DOOR = 10,         // door side, room column, room row
  MSG_PICKUP = 11,       // pickup kind, x, y, life
  MSG_PUSH = 12,         // uid of a push block, direction of its slide
  MSG_USE_ITEM = 13,     // the hero's position, then the item it uses (a peer may leave it out)
  // Types a peer that knows only 0 to 13 ignores. MSG_PEER_FEATURES goes to
  // every peer once, right after the handshake; the others only to a peer
  // that has announced the feature bit for them (game/net/peerfeatures.h).
  // NetConnection handles these itself; the application never sees them.
  MSG_PEER_FEATURES = 14,  // u32 feature bits the sender understands
  MSG_PING = 15,           // u32 the sender's clock in ms, to be echoed
  MSG_PONG = 16,           // the u32 of a MSG_PING, echoed at once
  MSG_GOODBYE = 17,        // no payload: the sender ends its game on purpose
  // Server to client, once the client has announced kFeatureQuestObjects:
  // u16 index of a QuestBook object, u8 done (1), u8 the hero that found it
  // (its uid, or kQuestNoFinder for one done before the client came).
  MSG_QUEST_OBJECT = 18,
  // Sent by the server only to a peer that has announced kFeatureGuardian:
  MSG_QUEST_END = 19,  // u8 what, then its fields (game/app/testapp_questend.cpp)
  // Server to client, once after it joins and has announced kFeatureRoomsSeen:
  // the rooms the host's quest has seen (game/world/roomsseenmessage.h).
  MSG_ROOMS_SEEN = 20,
};

constexpr uint8_t kQuestNoFinder = 255;

// The fixed part of MSG_PLAYER_STATE: x f32, y f32, direction i32, health f32.
constexpr uint32_t kPlayerStateBytes = 16;
