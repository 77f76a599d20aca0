/*
 * Builds and checks the discovery datagrams. A request is the magic followed by the version byte.
 * A reply adds the port low byte first, the free flag, the name length and the name. ReadReply
 * accepts a reply only when its length, magic, version, flag, name length and port all agree.
 */
#include "game/net/discovery.h"

#include <cstring>

namespace {

constexpr char kRequestMagic[] = "PRAELFIND";
constexpr char kReplyMagic[] = "PRAELGAME";
constexpr size_t kMagicBytes = 9;
constexpr uint8_t kVersion = 1;
constexpr int kReplyHeaderBytes = 14;

}  // namespace

namespace Discovery {

void WriteRequest(uint8_t* out) {
  std::memcpy(out, kRequestMagic, kMagicBytes);
  // The version takes byte 9, right after the nine magic bytes.
  out[kMagicBytes] = kVersion;
}

bool IsRequest(const uint8_t* bytes, int length) {
  // The length must be exactly 10, so a request carrying a trailing byte is refused.
  return bytes != nullptr && length == kRequestBytes && std::memcmp(bytes, kRequestMagic, kMagicBytes) == 0 &&
         bytes[kMagicBytes] == kVersion;
}

int WriteReply(const GameAnnouncement& game, uint8_t* out) {
  std::memcpy(out, kReplyMagic, kMagicBytes);
  out[9] = kVersion;
  out[10] = static_cast<uint8_t>(game.port);
  out[11] = static_cast<uint8_t>(game.port >> 8);
  out[12] = game.slotFree ? 1 : 0;
  // The name is cut at 63 bytes and sent without a terminator: a 5-byte name gives a 19-byte
  // reply.
  const size_t nameBytes = strnlen(game.name, GameAnnouncement::kMaxNameBytes);
  out[13] = static_cast<uint8_t>(nameBytes);
  std::memcpy(out + kReplyHeaderBytes, game.name, nameBytes);
  return kReplyHeaderBytes + static_cast<int>(nameBytes);
}

bool ReadReply(const uint8_t* bytes, int length, GameAnnouncement* game) {
  if (bytes == nullptr || game == nullptr || length < kReplyHeaderBytes || length > kMaxReplyBytes)
    return false;
  if (std::memcmp(bytes, kReplyMagic, kMagicBytes) != 0 || bytes[9] != kVersion || bytes[12] > 1)
    return false;
  const int nameBytes = bytes[13];
  // The datagram must be exactly the header plus the name: 14 + 5 = 19.
  if (nameBytes > GameAnnouncement::kMaxNameBytes || kReplyHeaderBytes + nameBytes != length) return false;
  game->port = static_cast<uint16_t>(bytes[10] | bytes[11] << 8);
  // A reply announcing port 0 is refused.
  if (game->port == 0) return false;
  game->slotFree = bytes[12] == 1;
  for (int i = 0; i < nameBytes; ++i) {
    const uint8_t byte = bytes[kReplyHeaderBytes + i];
    // Bytes outside printable ASCII become '?'.
    game->name[i] = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
  }
  game->name[nameBytes] = '\0';
  return true;
}

}  // namespace Discovery
