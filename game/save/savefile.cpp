// The save file. Text, one "key values" line each, '\n' at every line's end:
//
//   PRAEL SAVE 2           magic word and version: always the first line
//   name Anna              the player's name: printable ASCII, at most 63
//   quest_seconds 754.25   time played in this quest, 0 to 10,000,000
//   most_health 3          the hero's most health, in hearts: 1 to 20
//   health 2.5             0.25 to most_health
//   keys 2                 0 to 999
//   dralms 40              0 to 999
//   sword 0                the sword in hand: -1 (none) to 2
//   boomerang 0            the boomerang in hand: -1 (none) to 1
//   item 1                 the item chosen: 1 boomerang, 2 fire, 3 bomb, 4 arrow
//   place 3488 3264        the hero's position in pixels, inside the world
//   stand_up 120 83        the tile where the hero stands up after a fall
//   return 118 80          a staircase tile the hero came down by; 0 to 16
//                          lines, the oldest first
//   door 7 6 3             a door opened in the world: room column (0-15),
//                          room row (0-37), side (1 top, 2 bottom, 3 right,
//                          4 left); 0 to 2,432 lines
//   deaths 4               (since version 2) the heroes' deaths, 0 to 9,999,999
//   monsters_beaten 31     (since version 2) 0 to 9,999,999
//   treasure 0             (since version 2) the treasure taken: 0 or 1
//   done 12                (since version 2) a quest object done (a chest
//                          opened, a prize taken, a ware bought, a barrier
//                          opened, a guardian beaten): its index in the
//                          world's quest, 0 to 1,023; 0 to 1,024 lines
//   seen 7 6               (since version 2) a room seen: column 0-15, row
//                          0-29; 0 to 480 lines
//   crc32 1a2b3c4d         CRC-32 of every byte before this line, 8 lower-case
//                          hex digits: always the last line
//
// Numbers are decimal; real numbers are written with nine significant digits,
// which gives back the very float that was saved. Every key but return, door,
// done and seen comes exactly once, in any order. An unknown key, a key newer
// than the file's version, a missing or doubled one, a number out of its
// range, a line that is not "key values" or a wrong check word make the file
// damaged. The first and last lines keep their form in every version, so that
// a newer file is told apart from a damaged one.
//
// Older versions are read with their own keys, then converted step by step:
//   1 -> 2: no quest object done, no death, no monster beaten, the treasure
//           not taken; the room of the hero's place is the one room seen.
#include "game/save/savefile.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/save/crc32.h"
#include "game/world/questbook.h"

namespace {

constexpr char kMagic[] = "PRAEL SAVE ";
constexpr char kCheckKey[] = "crc32 ";
constexpr int kCheckDigits = 8;
constexpr int kMostNumbers = 3;
constexpr double kMostSeconds = 1e7;
constexpr double kMostHearts = 20.0;
constexpr double kMostCounter = 999.0;  // the hero's counters stop there
constexpr int kMostReturnPoints = 16;
constexpr double kMapColumns = 16 * 16;
constexpr double kMapRows = 38 * 11;
constexpr int kMostDoors = 16 * 38 * 4;
constexpr double kMostTally = 9999999.0;
constexpr int kMostObjects = 1024;
constexpr int kMostRoomsSeen = QuestBook::kRoomsX * QuestBook::kRoomsY;
constexpr int kRoomPixelsWide = 16 * 32;
constexpr int kRoomPixelsHigh = 11 * 32;

struct NumberRange {
  double low;
  double high;  // inclusive, or exclusive for a place in pixels (see below)
  bool whole;
};

// One key of the file: how many numbers its line holds, their ranges, how
// many lines of it a file may have, and how the numbers reach the game and
// back.
struct SaveField {
  const char* key;
  int numbers;
  NumberRange ranges[kMostNumbers];
  int mostLines;  // 1: exactly one line; more: a list of 0 to this many
  void (*store)(SaveGame* game, const double* values);
  int (*lines)(const SaveGame& game);
  void (*load)(const SaveGame& game, int line, double* values);
  int since = 1;  // the first version with this key
};

constexpr NumberRange kColumn = {0, kMapColumns - 1, true};
constexpr NumberRange kRow = {0, kMapRows - 1, true};

int One(const SaveGame&) { return 1; }

const SaveField kFields[] = {
    {"quest_seconds",
     1,
     {{0, kMostSeconds, false}},
     1,
     [](SaveGame* g, const double* v) { g->questSeconds = static_cast<float>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.questSeconds; }},
    {"most_health",
     1,
     {{1, kMostHearts, false}},
     1,
     [](SaveGame* g, const double* v) { g->maxHealth = static_cast<float>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.maxHealth; }},
    {"health",
     1,
     {{0.25, kMostHearts, false}},
     1,
     [](SaveGame* g, const double* v) { g->health = static_cast<float>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.health; }},
    {"keys",
     1,
     {{0, kMostCounter, true}},
     1,
     [](SaveGame* g, const double* v) { g->keys = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.keys; }},
    {"dralms",
     1,
     {{0, kMostCounter, true}},
     1,
     [](SaveGame* g, const double* v) { g->dralms = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.dralms; }},
    {"sword",
     1,
     {{-1, 2, true}},
     1,
     [](SaveGame* g, const double* v) { g->sword = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.sword; }},
    {"boomerang",
     1,
     {{-1, 1, true}},
     1,
     [](SaveGame* g, const double* v) { g->boomerang = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.boomerang; }},
    {"item",
     1,
     {{1, 4, true}},
     1,
     [](SaveGame* g, const double* v) { g->selectedItem = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.selectedItem; }},
    // The last pixel of the world: a place a pixel short of the far edge.
    {"place",
     2,
     {{0, kMapColumns * 32 - 1, false}, {0, kMapRows * 32 - 1, false}},
     1,
     [](SaveGame* g, const double* v) {
       g->x = static_cast<float>(v[0]);
       g->y = static_cast<float>(v[1]);
     },
     One,
     [](const SaveGame& g, int, double* v) {
       v[0] = g.x;
       v[1] = g.y;
     }},
    {"stand_up",
     2,
     {kColumn, kRow},
     1,
     [](SaveGame* g, const double* v) {
       g->standUpTile = {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])};
     },
     One,
     [](const SaveGame& g, int, double* v) {
       v[0] = g.standUpTile.column;
       v[1] = g.standUpTile.row;
     }},
    {"return",
     2,
     {kColumn, kRow},
     kMostReturnPoints,
     [](SaveGame* g, const double* v) {
       g->returnPoints.push_back({static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])});
     },
     [](const SaveGame& g) { return static_cast<int>(g.returnPoints.size()); },
     [](const SaveGame& g, int line, double* v) {
       v[0] = g.returnPoints[line].column;
       v[1] = g.returnPoints[line].row;
     }},
    {"door",
     3,
     {{0, 15, true}, {0, 37, true}, {1, 4, true}},
     kMostDoors,
     [](SaveGame* g, const double* v) {
       g->openedDoors.push_back(
           {static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[2])});
     },
     [](const SaveGame& g) { return static_cast<int>(g.openedDoors.size()); },
     [](const SaveGame& g, int line, double* v) {
       v[0] = g.openedDoors[line].roomColumn;
       v[1] = g.openedDoors[line].roomRow;
       v[2] = g.openedDoors[line].side;
     }},
    {"deaths",
     1,
     {{0, kMostTally, true}},
     1,
     [](SaveGame* g, const double* v) { g->deaths = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.deaths; },
     2},
    {"monsters_beaten",
     1,
     {{0, kMostTally, true}},
     1,
     [](SaveGame* g, const double* v) { g->monstersBeaten = static_cast<int32_t>(v[0]); },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.monstersBeaten; },
     2},
    {"treasure",
     1,
     {{0, 1, true}},
     1,
     [](SaveGame* g, const double* v) { g->treasureTaken = v[0] != 0; },
     One,
     [](const SaveGame& g, int, double* v) { v[0] = g.treasureTaken ? 1 : 0; },
     2},
    {"done",
     1,
     {{0, kMostObjects - 1, true}},
     kMostObjects,
     [](SaveGame* g, const double* v) { g->objectsDone.push_back(static_cast<int32_t>(v[0])); },
     [](const SaveGame& g) { return static_cast<int>(g.objectsDone.size()); },
     [](const SaveGame& g, int line, double* v) { v[0] = g.objectsDone[line]; },
     2},
    {"seen",
     2,
     {{0, QuestBook::kRoomsX - 1, true}, {0, QuestBook::kRoomsY - 1, true}},
     kMostRoomsSeen,
     [](SaveGame* g, const double* v) {
       g->roomsSeen.push_back({static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1])});
     },
     [](const SaveGame& g) { return static_cast<int>(g.roomsSeen.size()); },
     [](const SaveGame& g, int line, double* v) {
       v[0] = g.roomsSeen[line].x;
       v[1] = g.roomsSeen[line].y;
     },
     2},
};
constexpr int kFieldCount = static_cast<int>(sizeof kFields / sizeof kFields[0]);
constexpr char kNameKey[] = "name";

void AppendLine(std::string* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendLine(std::string* out, const char* format, ...) {
  char line[192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  *out += line;
  *out += '\n';
}

bool IsPrintable(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (text[i] < 0x20 || text[i] > 0x7E) return false;
  return true;
}

// One number of a line: the whole text of the token, within its range.
bool ParseNumber(const char* token, size_t length, const NumberRange& range, double* value) {
  char text[32];
  if (length == 0 || length >= sizeof text) return false;
  std::memcpy(text, token, length);
  text[length] = '\0';
  char* end = nullptr;
  errno = 0;
  if (range.whole) {
    const long parsed = std::strtol(text, &end, 10);
    *value = static_cast<double>(parsed);
  } else {
    // strtof, not strtod, so that the float saved comes back bit for bit.
    *value = std::strtof(text, &end);
  }
  if (errno != 0 || end != text + length || !std::isfinite(*value)) return false;
  return *value >= range.low && *value <= range.high;
}

// A line's value part: exactly the field's count of numbers, one space apart.
bool ParseNumbers(const char* text, size_t length, const SaveField& field, double* values) {
  size_t at = 0;
  for (int index = 0; index < field.numbers; ++index) {
    if (index > 0) {
      if (at >= length || text[at] != ' ') return false;
      ++at;
    }
    size_t end = at;
    while (end < length && text[end] != ' ') ++end;
    if (!ParseNumber(text + at, end - at, field.ranges[index], &values[index])) return false;
    at = end;
  }
  return at == length;
}

const SaveField* FindField(const char* key, size_t length) {
  for (const SaveField& field : kFields)
    if (std::strlen(field.key) == length && std::memcmp(field.key, key, length) == 0) return &field;
  return nullptr;
}

// The body: every line between the magic word and the check word.
bool ReadBody(const char* body, size_t size, long version, SaveGame* game, SaveProblem* problem) {
  int seen[kFieldCount] = {};
  bool namesSeen = false;
  int lineNumber = 1;  // the magic word's
  size_t at = 0;
  while (at < size) {
    ++lineNumber;
    const char* line = body + at;
    const char* newline = static_cast<const char*>(std::memchr(line, '\n', size - at));
    const size_t length = static_cast<size_t>(newline - line);  // the body ends with a '\n'
    at += length + 1;
    if (!IsPrintable(line, length)) {
      problem->Set(SaveStatus::Damaged, "line %d holds a byte that is not text", lineNumber);
      return false;
    }
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    const size_t keyLength = space != nullptr ? static_cast<size_t>(space - line) : length;
    const char* value = space != nullptr ? space + 1 : line + length;
    const size_t valueLength = length - (value - line);
    if (keyLength == std::strlen(kNameKey) && std::memcmp(line, kNameKey, keyLength) == 0) {
      if (namesSeen || valueLength >= sizeof game->playerName) {
        problem->Set(SaveStatus::Damaged, "line %d: a second or too long name", lineNumber);
        return false;
      }
      namesSeen = true;
      std::memcpy(game->playerName, value, valueLength);
      game->playerName[valueLength] = '\0';
      continue;
    }
    const SaveField* field = FindField(line, keyLength);
    if (field == nullptr || field->since > version) {
      problem->Set(SaveStatus::Damaged, "line %d: unknown key \"%.*s\"", lineNumber,
                   static_cast<int>(keyLength < 24 ? keyLength : 24), line);
      return false;
    }
    int& count = seen[field - kFields];
    if (++count > field->mostLines) {
      problem->Set(SaveStatus::Damaged, "line %d: more %s lines than %d", lineNumber, field->key,
                   field->mostLines);
      return false;
    }
    double values[kMostNumbers] = {};
    if (!ParseNumbers(value, valueLength, *field, values)) {
      problem->Set(SaveStatus::Damaged, "line %d: \"%.*s\" is not what %s holds or lies outside its range",
                   lineNumber, static_cast<int>(valueLength < 40 ? valueLength : 40), value, field->key);
      return false;
    }
    field->store(game, values);
  }
  if (!namesSeen) {
    problem->Set(SaveStatus::Damaged, "there is no name line");
    return false;
  }
  for (int index = 0; index < kFieldCount; ++index) {
    if (kFields[index].mostLines == 1 && kFields[index].since <= version && seen[index] != 1) {
      problem->Set(SaveStatus::Damaged, "there is no %s line", kFields[index].key);
      return false;
    }
  }
  if (game->health > game->maxHealth) {
    problem->Set(SaveStatus::Damaged, "health %g is more than most_health %g", game->health, game->maxHealth);
    return false;
  }
  return true;
}

// 1 -> 2: the quest's state starts as a new quest's, except the room the
// hero stands in, which it has seen.
void ConvertVersion1To2(SaveGame* game) {
  const int32_t roomX = static_cast<int32_t>(game->x) / kRoomPixelsWide;
  const int32_t roomY = static_cast<int32_t>(game->y) / kRoomPixelsHigh;
  if (roomX < QuestBook::kRoomsX && roomY < QuestBook::kRoomsY) game->roomsSeen.push_back({roomX, roomY});
}

// The converter from version (index + 1) to the next.
void (*const kConverters[])(SaveGame* game) = {ConvertVersion1To2};
static_assert(sizeof kConverters / sizeof kConverters[0] == kSaveVersion - 1,
              "one converter per version step");

// The version of the first line; false when the line is no save's.
bool ReadMagic(const char* bytes, size_t size, size_t* bodyStart, long* version) {
  const size_t magicLength = sizeof kMagic - 1;
  const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
  if (newline == nullptr || size < magicLength || std::memcmp(bytes, kMagic, magicLength) != 0) return false;
  const size_t lineLength = static_cast<size_t>(newline - bytes);
  char digits[12];
  const size_t digitCount = lineLength - magicLength;
  if (digitCount == 0 || digitCount >= sizeof digits) return false;
  std::memcpy(digits, bytes + magicLength, digitCount);
  digits[digitCount] = '\0';
  char* end = nullptr;
  *version = std::strtol(digits, &end, 10);
  if (end != digits + digitCount || digits[0] == '-' || digits[0] == '+') return false;
  *bodyStart = lineLength + 1;
  return true;
}

// Where the check line starts, and whether its word matches the bytes before.
bool CheckWordMatches(const char* bytes, size_t size, size_t* checkStart) {
  const size_t checkLength = sizeof kCheckKey - 1 + kCheckDigits + 1;
  if (size < checkLength) return false;
  *checkStart = size - checkLength;
  const char* check = bytes + *checkStart;
  if (std::memcmp(check, kCheckKey, sizeof kCheckKey - 1) != 0 || check[checkLength - 1] != '\n')
    return false;
  char expected[kCheckDigits + 1];
  std::snprintf(expected, sizeof expected, "%08x", Crc32(bytes, *checkStart));
  return std::memcmp(check + sizeof kCheckKey - 1, expected, kCheckDigits) == 0;
}

}  // namespace

void SaveProblem::Set(SaveStatus newStatus, const char* format, ...) {
  status = newStatus;
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
}

std::string WriteSaveText(const SaveGame& game) {
  std::string out;
  AppendLine(&out, "%s%d", kMagic, kSaveVersion);
  AppendLine(&out, "%s %s", kNameKey, game.playerName);
  for (const SaveField& field : kFields) {
    const int lines = field.lines(game);
    for (int line = 0; line < lines; ++line) {
      double values[kMostNumbers] = {};
      field.load(game, line, values);
      char text[96];
      int used = std::snprintf(text, sizeof text, "%s", field.key);
      for (int index = 0; index < field.numbers; ++index)
        used += std::snprintf(text + used, sizeof text - used, field.ranges[index].whole ? " %.0f" : " %.9g",
                              values[index]);
      AppendLine(&out, "%s", text);
    }
  }
  AppendLine(&out, "%s%08x", kCheckKey, Crc32(out.data(), out.size()));
  return out;
}

bool ReadSaveText(const char* bytes, size_t size, SaveGame* game, SaveProblem* problem) {
  *game = SaveGame();
  if (size > kMaxSaveBytes) {
    problem->Set(SaveStatus::Damaged, "the file is larger than any save (%zu bytes)", size);
    return false;
  }
  size_t bodyStart = 0;
  long version = 0;
  if (!ReadMagic(bytes, size, &bodyStart, &version)) {
    problem->Set(SaveStatus::Damaged, "the file does not start as a Prael save");
    return false;
  }
  size_t checkStart = 0;
  if (!CheckWordMatches(bytes, size, &checkStart) || checkStart < bodyStart) {
    problem->Set(SaveStatus::Damaged, "the check word does not match: the file was cut short or changed");
    return false;
  }
  if (version > kSaveVersion) {
    problem->Set(SaveStatus::TooNew,
                 "it was saved by a newer build of Prael (save version %ld; this build reads "
                 "up to version %d)",
                 version, kSaveVersion);
    return false;
  }
  if (version < 1) {
    problem->Set(SaveStatus::Damaged, "there is no save version %ld", version);
    return false;
  }
  if (!ReadBody(bytes + bodyStart, checkStart - bodyStart, version, game, problem)) return false;
  for (long step = version; step < kSaveVersion; ++step) kConverters[step - 1](game);
  problem->status = SaveStatus::Loaded;
  problem->text[0] = '\0';
  return true;
}
