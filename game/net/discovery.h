// Finding a game on the local network. A program that looks for games sends
// a request datagram to the game port (UDP, the same number as the game's TCP
// port) of every network it is on; each server there answers with a reply
// that names its player, its TCP port and whether its one player slot is free.
//
//   request: "PRAELFIND" (9 bytes), version u8 (1)                  10 bytes
//   reply:   "PRAELGAME" (9 bytes), version u8 (1), port u16, free u8,
//            name length u8 (0 to 63), the name's bytes        14 to 77 bytes
//
// Integers little-endian. Anything else (a wrong length, magic or version, a
// name longer than its datagram) is ignored.
#pragma once

#include <cstddef>
#include <cstdint>

struct GameAnnouncement {
  static constexpr int kMaxNameBytes = 63;
  char name[kMaxNameBytes + 1] = {};  // printable ASCII, others shown as '?'
  uint16_t port = 0;
  bool slotFree = false;
};

namespace Discovery {

constexpr int kRequestBytes = 10;
constexpr int kMaxReplyBytes = 14 + GameAnnouncement::kMaxNameBytes;

// Writes the request into out (kRequestBytes).
void WriteRequest(uint8_t* out);
bool IsRequest(const uint8_t* bytes, int length);
// Writes the reply into out (at least kMaxReplyBytes); returns its length.
int WriteReply(const GameAnnouncement& game, uint8_t* out);
bool ReadReply(const uint8_t* bytes, int length, GameAnnouncement* game);

}  // namespace Discovery
