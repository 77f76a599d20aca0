/*
 * Builds a WorldMap from text sources. ParseWorldFile reads fill, legends and world quest lines
 * into WorldSource; CompileWorld then resets the map, lays the fill over layer 0 of every room,
 * gathers every .room file under the room directory and parses them in sorted order with one
 * shared seen list. The first error stops everything.
 */
#include "world_source.h"

#include <algorithm>
#include <filesystem>

#include "source_text.h"

namespace World {

bool Legend::CharFor(uint8_t value, char* out) const {
  // std::map iterates in key order, so this returns the lowest character whose entry holds the
  // value.
  for (const auto& [symbol, entry] : entries) {
    if (entry.value == value) {
      *out = symbol;
      return true;
    }
  }
  return false;
}

bool ParseWorldFile(const std::string& path, WorldSource* world, std::string* error) {
  SourceReader reader(path);
  if (!reader.IsOpen()) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string line;
  std::string legend;
  while (reader.Next(&line)) {
    if (IsBlankOrComment(line)) continue;
    const std::vector<std::string> words = Words(line);
    std::string problem;
    int fill = 0;
    if (words[0] == "fill" && words.size() == 2 && ParseInt(words[1], 0, 255, &fill)) {
      world->fill = static_cast<uint8_t>(fill);
    } else if (words[0] == "legend" && words.size() == 2) {
      legend = words[1];
      // Creates the legend even if no tile line follows; naming an existing legend again reopens
      // it, and later tile lines add to it.
      world->legends[legend];
      if (world->defaultLegend.empty()) world->defaultLegend = legend;
    } else if (words[0] == "tile") {
      if (legend.empty()) {
        *error = reader.Where() + "a tile line belongs to a legend: start one with 'legend <name>'";
        return false;
      }
      if (!ParseLegendLine(line, words, &world->legends[legend], &problem)) {
        *error = reader.Where() + problem;
        return false;
      }
    } else if (ParseQuestWorldLine(line, &world->quest, &problem) || !problem.empty()) {
      if (!problem.empty()) {
        *error = reader.Where() + problem;
        return false;
      }
    } else {
      *error =
          reader.Where() +
          "expected 'fill <value>', 'legend <name>', 'tile <character> <value> [name]', 'opening <text>' "
          "or 'kit <item> [N]'";
      return false;
    }
  }
  return true;
}

bool CompileWorld(const std::string& worldFile, const std::string& roomDir, WorldSource* world, WorldMap* map,
                  std::string* error) {
  if (!ParseWorldFile(worldFile, world, error)) return false;
  *map = WorldMap();
  for (int y = 0; y < kWorldRoomsY; ++y) {
    for (int x = 0; x < kWorldRoomsX; ++x) {
      for (int r = 0; r < kRoomRows; ++r) {
        for (int c = 0; c < kRoomColumns; ++c) map->SetRoomTile(0, RoomId{x, y}, c, r, world->fill);
      }
    }
  }
  std::vector<std::string> files;
  std::error_code failure;
  // The error_code overload reports failure without throwing; it is checked once the loop ends.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(roomDir, failure)) {
    if (entry.is_regular_file() && entry.path().extension() == ".room")
      files.push_back(entry.path().string());
  }
  if (failure) {
    *error = roomDir + ": " + failure.message();
    return false;
  }
  // Name order, so the same sources always give the same map and messages.
  std::sort(files.begin(), files.end());
  std::vector<bool> seen(kWorldRoomsX * kWorldRoomsY, false);
  for (const std::string& file : files) {
    if (!ParseRoomFile(file, world, map, &seen, error)) return false;
  }
  return true;
}

}  // namespace World
