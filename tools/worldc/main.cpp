// worldc: the world compiler. Builds "overworld1.wmap" and its quest,
// "overworld1.quest", from the text sources under content/world, checks maps
// and proves the quest can be finished, prints rooms back as text and draws
// them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bmp.h"
#include "png.h"
#include "quest_walk.h"
#include "render.h"
#include "room_text.h"
#include "validator.h"
#include "wmap.h"
#include "world_source.h"

namespace {

// Printed to stderr whenever the arguments fit none of these forms. main then exits with 2, where
// a command that fails exits with 1.
constexpr const char* kUsage =
    "usage: worldc compile <world.txt> <room-dir> <out.wmap>   (writes out.quest beside it)\n"
    "       worldc validate <map.wmap>   (crosses the barriers of the .quest beside it)\n"
    "       worldc dump <map.wmap> <room-x> <room-y> [<world.txt>]\n"
    "       worldc render <map.wmap> <maptiles.bmp> <room-x> <room-y> <out.png>\n"
    "       worldc overview <map.wmap> <maptiles.bmp> <out.png> [<world.txt>]\n";

// Exit-status helper: callers write return Fail(error), so each failure prints one prefixed line
// and exits with 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "worldc: %s\n", message.c_str());
  return 1;
}

// std::stoi throws on text with no leading number or on a value out of int range, and any throw
// becomes false. Trailing characters are accepted, so "3x" reads as 3. A room outside the world's
// grid is also false, which sends main to the usage text.
bool ParseRoom(const char* xText, const char* yText, World::RoomId* room) {
  try {
    room->x = std::stoi(xText);
    room->y = std::stoi(yText);
  } catch (...) {
    return false;
  }
  return room->x >= 0 && room->x < World::kWorldRoomsX && room->y >= 0 && room->y < World::kWorldRoomsY;
}

// Prints every fault; true when there was none.
bool Report(const World::WorldMap& map, const World::WalkGates& barriers, const std::string& what) {
  // The barriers go to ValidateMap as given. The count line is printed only when there is at least
  // one fault.
  const std::vector<World::Fault> faults = World::ValidateMap(map, &barriers);
  for (const World::Fault& fault : faults)
    std::fprintf(stderr, "%s: %s\n", what.c_str(), FormatFault(fault).c_str());
  if (!faults.empty()) std::fprintf(stderr, "%s: %zu fault(s)\n", what.c_str(), faults.size());
  return faults.empty();
}

// Prints every reason the quest cannot be finished; true when there is none.
bool ReportQuest(const World::WorldMap& map, const World::Quest& quest, const std::string& what) {
  const std::vector<World::QuestProblem> problems = World::ProveQuest(map, quest);
  for (const World::QuestProblem& problem : problems) {
    std::fprintf(stderr, "%s: room (%d, %d) [quest]: %s\n", what.c_str(), problem.room.x, problem.room.y,
                 problem.text.c_str());
  }
  return problems.empty();
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  // Binary mode writes the text byte for byte. Closing before the check lets a failed flush show
  // up as an error.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) *error = path + ": cannot be written";
  return static_cast<bool>(file);
}

int Compile(const std::string& worldFile, const std::string& roomDir, const std::string& out) {
  World::WorldSource source;
  World::WorldMap map;
  std::string error;
  if (!World::CompileWorld(worldFile, roomDir, &source, &map, &error)) return Fail(error);
  // replace_extension turns out/overworld1.wmap into out/overworld1.quest, and adds .quest to a
  // name that has no extension.
  const std::string questOut = std::filesystem::path(out).replace_extension(".quest").string();
  // A map with faults is not left behind, so the build stops until they are mended.
  std::error_code ignored;
  // The error_code overloads keep a missing file from throwing, and a failed removal is ignored.
  std::filesystem::remove(out, ignored);
  std::filesystem::remove(questOut, ignored);
  // Each quest barrier becomes an open cell keyed by CellIndex of its room cell. Whether the
  // barriers can be opened in play is left to ProveQuest.
  World::WalkGates barriers;
  for (const World::QuestObject& object : source.quest.objects) {
    if (object.kind == World::QuestObjectKind::kBarrier)
      barriers.barriers[World::CellIndex(object.room, object.c, object.r)] = World::kBarrierOpen;
  }
  // The quest is proven only when the map has no faults. Either failure returns 1, with both
  // outputs already removed.
  if (!Report(map, barriers, roomDir) || !ReportQuest(map, source.quest, roomDir)) return 1;
  // Both files are written only after both checks pass, the quest first.
  if (!WriteText(questOut, World::QuestFileText(source.quest), &error) || !map.Save(out, &error))
    return Fail(error);
  return 0;
}

int Validate(const std::string& path) {
  World::WorldMap map;
  std::string error;
  if (!map.Load(path, &error)) return Fail(error);
  return Report(map, World::QuestBarriersBeside(path), path) ? 0 : 1;
}

// A null path means no world text was given: the source stays default-built and the call succeeds.
bool LoadWorldText(const char* path, World::WorldSource* source) {
  std::string error;
  if (path && !World::ParseWorldFile(path, source, &error)) {
    std::fprintf(stderr, "worldc: %s\n", error.c_str());
    return false;
  }
  return true;
}

int Dump(const std::string& path, World::RoomId room, const char* worldFile) {
  World::WorldMap map;
  World::WorldSource source;
  std::string error;
  if (!map.Load(path, &error)) return Fail(error);
  if (!LoadWorldText(worldFile, &source)) return 1;
  std::fputs(World::DumpRoom(map, room, source).c_str(), stdout);
  return 0;
}

// A null room draws the whole world using the world text's fill. A given room draws just that
// room.
int Draw(const std::string& mapPath, const std::string& tilesPath, const World::RoomId* room,
         const std::string& out, const char* worldFile) {
  World::WorldMap map;
  World::WorldSource source;
  ImageKit::Image tiles;
  std::string error;
  // Both reads share error, and the short-circuit stops at the first failure, so its message is
  // the one shown.
  if (!map.Load(mapPath, &error) || !ImageKit::ReadBmp(tilesPath, &tiles, &error)) return Fail(error);
  if (!LoadWorldText(worldFile, &source)) return 1;
  const ImageKit::Image picture =
      room ? World::RenderRoom(map, tiles, *room) : World::RenderOverview(map, tiles, source.fill);
  if (!ImageKit::WritePng(out, picture, &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // With no arguments, command is empty and falls through to the usage text.
  const std::string command = argc > 1 ? argv[1] : "";
  World::RoomId room;
  if (command == "compile" && argc == 5) return Compile(argv[2], argv[3], argv[4]);
  if (command == "validate" && argc == 3) return Validate(argv[2]);
  // Each command needs an exact argument count. An optional world file that is absent is passed as
  // nullptr.
  if (command == "dump" && (argc == 5 || argc == 6) && ParseRoom(argv[3], argv[4], &room)) {
    return Dump(argv[2], room, argc == 6 ? argv[5] : nullptr);
  }
  if (command == "render" && argc == 7 && ParseRoom(argv[4], argv[5], &room)) {
    return Draw(argv[2], argv[3], &room, argv[6], nullptr);
  }
  if (command == "overview" && (argc == 5 || argc == 6)) {
    return Draw(argv[2], argv[3], nullptr, argv[4], argc == 6 ? argv[5] : nullptr);
  }
  std::fputs(kUsage, stderr);
  return 2;
}
