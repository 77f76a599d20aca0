// Feature bits: what a build understands beyond the game messages 0 to 13.
//
// Right after the handshake each side sends MSG_PEER_FEATURES with the bits
// of what it understands; a peer that knows only messages 0 to 13 ignores it
// and never sends one, so it counts as understanding nothing. A side sends
// something new (a new message type, or new fields after the old ones) only
// once the other side has announced the bit for it: check
// NetConnection::PeerHas(kFeatureX) before every such send.
//
// To add a feature: give it the next free bit below, add it to kOwnFeatures,
// and guard its sends with PeerHas.
#pragma once

#include <cstdint>

enum PeerFeature : uint32_t {
  kFeatureRoundTrip = 1u << 0,     // answers MSG_PING with MSG_PONG
  kFeatureGoodbye = 1u << 1,       // takes MSG_GOODBYE: the peer left on purpose
  kFeatureSwingView = 1u << 2,     // reads the tick a client saw from its message 7 (f64 after the position)
  kFeatureQuestObjects = 1u << 3,  // takes MSG_QUEST_OBJECT: the quest's chests, finds, wares and barriers
  kFeatureGuardian = 1u << 4,      // knows the guardian's entity type (TYPE_GUARDIAN)
  // reads from a client's message 13, after the item, the tick it saw (f64)
  // and how far behind its newest state of the server that was (f32)
  kFeatureItemView = 1u << 5,
  // reads from the server's message 0, after the two boomerangs, the server's
  // game time of the places in that tick's states (f64 seconds)
  kFeatureStateTime = 1u << 6,
  kFeatureRoomsSeen = 1u << 7,  // takes MSG_ROOMS_SEEN: the host's rooms seen, for the HUD map
};

// Everything this build understands.
constexpr uint32_t kOwnFeatures = kFeatureRoundTrip | kFeatureGoodbye | kFeatureSwingView |
                                  kFeatureQuestObjects | kFeatureGuardian | kFeatureItemView |
                                  kFeatureStateTime | kFeatureRoomsSeen;
