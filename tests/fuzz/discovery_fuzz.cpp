// Fuzz target: the discovery datagrams a game reads from anyone on the local
// network. Each input is taken as a request (by a server) and as a reply (by
// a program looking for games); a reply read whole must say the same when
// written again, and its name must be printable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/net/discovery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int length = size > 4096 ? 4096 : static_cast<int>(size);
  Discovery::IsRequest(data, length);
  GameAnnouncement game;
  if (!Discovery::ReadReply(data, length, &game)) return 0;
  for (const char* c = game.name; *c != '\0'; ++c) {
    if (*c < 0x20 || *c > 0x7E) std::abort();
  }
  uint8_t again[Discovery::kMaxReplyBytes];
  GameAnnouncement reread;
  const int written = Discovery::WriteReply(game, again);
  if (written != length || !Discovery::ReadReply(again, written, &reread)) std::abort();
  if (reread.port != game.port || reread.slotFree != game.slotFree ||
      std::strcmp(reread.name, game.name) != 0)
    std::abort();
  return 0;
}
