/*
 * Turns the quest file's text into the book. Load clears the book and reads the whole file. Parse
 * hands each line that is neither empty nor a '#' comment to ParseLine, which picks the line's
 * form by its first word and keeps an entry only once every field has read. Names become enum
 * values by their place in the name tables, and numbers pass ReadInt's range checks.
 */
#include "game/world/questbook.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "orvix/core/logging.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

// Each name's index is its enum value, so both tables must keep the order of QuestItem and
// QuestKind.
constexpr const char* kItemNames[] = {"key",       "bombs", "dralms", "heart",   "sword",
                                      "boomerang", "fire",  "bow",    "treasure"};
constexpr const char* kKindNames[] = {"chest",  "item", "prize",    "sign",
                                      "person", "ware", "guardian", "barrier"};
constexpr int kMaxCount = 99;
constexpr int kMaxPrice = 999;
// The last dungeon's area code, 19; area lines accept codes from 0 up to it.
constexpr int kLastDungeonArea = QuestBook::kAreaDungeon + 9;

template <typename T, size_t N>
bool ByName(const char* const (&names)[N], const std::string& word, T* value) {
  for (size_t i = 0; i < N; ++i) {
    if (word == names[i]) {
      *value = static_cast<T>(i);
      return true;
    }
  }
  return false;
}

// One whitespace-delimited word that must be wholly a decimal number within low..high inclusive,
// so "12x" fails. The nine-character cap keeps every parsed value within int.
bool ReadInt(std::istringstream& in, int low, int high, int* value) {
  std::string word;
  if (!(in >> word) || word.empty() || word.size() > 9) return false;
  char* end = nullptr;
  const long parsed = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || parsed < low || parsed > high) return false;
  *value = static_cast<int>(parsed);
  return true;
}

// Alphanumerics and the punctuation " -.,!'&"; anything else, a carriage return included, refuses
// the whole text.
bool FontDraws(char symbol) {
  return std::isalnum(static_cast<unsigned char>(symbol)) ||
         std::string(" -.,!'&").find(symbol) != std::string::npos;
}

// "page|page", each "line/line"; false for text the font cannot draw or that
// is empty. Lines and pages beyond the box are cut.
bool ReadText(std::istringstream& in, QuestText* text) {
  std::string rest;
  std::getline(in, rest);
  const size_t first = rest.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  // Starts with one page holding one empty line, so the first character always has a line to go
  // to.
  text->assign(1, QuestPage(1));
  for (char symbol : rest.substr(first)) {
    if (symbol == '|') {
      text->emplace_back(1);
    } else if (symbol == '/') {
      // Past kTextLines lines a '/' is ignored, so later characters run on into the fourth line
      // until it holds kTextColumns.
      if (text->back().size() < static_cast<size_t>(QuestBook::kTextLines)) text->back().emplace_back();
    } else if (!FontDraws(symbol)) {
      return false;
    } else if (text->back().back().size() < static_cast<size_t>(QuestBook::kTextColumns)) {
      text->back().back().push_back(symbol);
    }
  }
  return true;
}

}  // namespace

const char* QuestBook::ItemName(QuestItem item) {
  const int index = static_cast<int>(item);
  // Out-of-range values read as "?" instead of indexing past the table.
  return index >= 0 && index < static_cast<int>(std::size(kItemNames)) ? kItemNames[index] : "?";
}

const char* QuestBook::KindName(QuestKind kind) {
  const int index = static_cast<int>(kind);
  return index >= 0 && index < static_cast<int>(std::size(kKindNames)) ? kKindNames[index] : "?";
}

void QuestBook::Clear() {
  loaded_ = false;
  opening_.clear();
  kit_.clear();
  objects_.clear();
  // Every room goes back to the overworld code, the area of any room no area line names.
  areas_.assign(kRoomsX * kRoomsY, kAreaOverworld);
}

bool QuestBook::Load(const char* path) {
  Clear();
  // Binary mode keeps the bytes as written, so line ends are not translated.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Logger().Log("QuestBook::Load: %s cannot be read; the world has no quest", path);
    return false;
  }
  std::ostringstream contents;
  contents << file.rdbuf();
  const int skipped = Parse(contents.str());
  Logger().Log("QuestBook::Load: %s: %d objects, %d bad lines skipped", path,
               static_cast<int>(objects_.size()), skipped);
  // True even when lines were skipped; only a file that cannot be opened fails.
  return true;
}

// Does not clear: called alone it adds to what the book holds, which Load avoids by clearing
// first.
int QuestBook::Parse(const std::string& contents) {
  std::istringstream lines(contents);
  std::string line;
  int skipped = 0;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // Only an empty line or a '#' in the first column is passed over quietly; a line of spaces
    // reaches ParseLine, finds no key and counts as bad. Every line is counted, so the log names
    // the file's own line.
    if (line.empty() || line[0] == '#') continue;
    if (!ParseLine(line)) {
      ++skipped;
      Logger().Log("QuestBook::Parse: line %d does not read and is skipped", number);
    }
  }
  loaded_ = true;
  return skipped;
}

int QuestBook::AreaOf(int roomX, int roomY) const {
  if (roomX < 0 || roomX >= kRoomsX || roomY < 0 || roomY >= kRoomsY) return kAreaOverworld;
  return areas_[roomY * kRoomsX + roomX];
}

bool QuestBook::ParseLine(const std::string& line) {
  std::istringstream in(line);
  std::string key;
  in >> key;
  // Accepted only while opening_ is empty, so a second opening line counts as bad.
  if (key == "opening") return opening_.empty() && ReadText(in, &opening_);
  if (key == "kit") {
    std::string name;
    QuestKitEntry entry;
    // Words after the count are not read, so they are ignored.
    if (!(in >> name) || !ByName(kItemNames, name, &entry.item) || !ReadInt(in, 1, kMaxCount, &entry.count))
      return false;
    kit_.push_back(entry);
    return true;
  }
  int x = 0, y = 0;
  if (key == "area") {
    int area = 0;
    if (!ReadInt(in, 0, kRoomsX - 1, &x) || !ReadInt(in, 0, kRoomsY - 1, &y) ||
        !ReadInt(in, kAreaOverworld, kLastDungeonArea, &area))
      return false;
    areas_[y * kRoomsX + x] = static_cast<uint8_t>(area);
    return true;
  }
  QuestObject object;
  // Object lines past kMaxObjects (1024) are refused, each logged as a bad line.
  if (!ByName(kKindNames, key, &object.kind) || objects_.size() >= static_cast<size_t>(kMaxObjects))
    return false;
  // The cell must lie within a room of 16 columns (0 to 15) and 11 rows (0 to 10).
  if (!ReadInt(in, 0, kRoomsX - 1, &object.roomX) || !ReadInt(in, 0, kRoomsY - 1, &object.roomY) ||
      !ReadInt(in, 0, 15, &object.c) || !ReadInt(in, 0, 10, &object.r))
    return false;
  switch (object.kind) {
    case QuestKind::kSign:
    case QuestKind::kPerson:
      if (!ReadText(in, &object.text)) return false;
      break;
    case QuestKind::kGuardian:
      break;
    default: {
      std::string name;
      if (!(in >> name) || !ByName(kItemNames, name, &object.item) ||
          !ReadInt(in, 1, kMaxCount, &object.count) || !ReadInt(in, 0, kMaxPrice, &object.price))
        return false;
      // A barrier's tile is optional: with only whitespace left it stays 0, otherwise the next
      // word must read as 0 to 255.
      if (object.kind == QuestKind::kBarrier && !(in >> std::ws).eof() &&
          !ReadInt(in, 0, 255, &object.openTile))
        return false;
      break;
    }
  }
  // Reached only when every field read, so a bad line leaves objects_ unchanged.
  objects_.push_back(object);
  return true;
}
