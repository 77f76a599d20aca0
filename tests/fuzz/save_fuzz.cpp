// Fuzz target: the save file's reader and the check against the world. Each
// input is read twice: as it is (the check word must hold), and with a good
// check word put after it, so that mutations reach the lines behind the check
// word. A save that is read must then write back to a file that reads as the
// same save.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/render/rendprael_room.h"
#include "game/save/crc32.h"
#include "game/save/savecheck.h"
#include "game/save/savefile.h"

namespace {

// Rock on every fifth map column; a closed door on every side of the even
// rooms.
class StripedWorld final : public SaveWorld {
 public:
  int MapDoorState(int roomColumn, int roomRow, int) const override {
    return (roomColumn + roomRow) % 2 == 0 ? DOOR_LOCKED : DOOR_OPEN;
  }
  bool TileStandable(int column, int) const override { return column % 5 != 0; }
  size_t QuestObjectCount() const override { return 40; }
};

void ReadOne(const char* bytes, size_t size) {
  SaveGame game;
  SaveProblem problem;
  if (!ReadSaveText(bytes, size, &game, &problem)) return;
  const StripedWorld world;
  CheckSaveAgainstWorld(game, world, &problem);
  const std::string again = WriteSaveText(game);
  SaveGame reread;
  if (!ReadSaveText(again.data(), again.size(), &reread, &problem) || !(reread == game)) {
    std::fprintf(stderr, "a save that was read does not read back after writing: %s\n", problem.text);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  ReadOne(bytes, size);
  std::string sealed(bytes, size);
  char check[32];
  std::snprintf(check, sizeof check, "crc32 %08x\n", Crc32(data, size));
  sealed += check;
  ReadOne(sealed.data(), sealed.size());
  return 0;
}
