// The quest's objects in the world's sources: chests, finds, prizes of cleared
// rooms, signs, people, wares, the guardian and barriers, the areas the HUD
// map groups rooms by, the opening words and the heroes' start kit.
//
// Room files add these lines (cells are room cells, column c 0-15, row r 0-10):
//   chest <c> <r> <item> [N]          opened once, facing it with the sword key
//   item <c> <r> <item> [N]           lying free; touched = taken
//   prize <c> <r> <item> [N]          appears once the room's monsters are beaten
//   sign <c> <r> <text>               read facing it with the sword key
//   person <c> <r> <text>             stands there and speaks like a sign
//   ware <c> <r> <item> [N] <price>   bought by touching it with enough dralms
//   guardian <c> <r>                  the guardian's top-left cell (it fills 2 x 2)
//   barrier <c> <r> <item>            blocks until a hero holding <item> walks into it
//   cave                              a cave room
//   dungeon <n>                       the dungeon flag, numbering the dungeon 1-9
// world.txt adds:
//   opening <text>                    the words both players read at the start
//   kit <item> [N]                    what each hero starts with (repeatable)
// Items: key, bombs N, dralms N, heart, sword, boomerang, fire, bow, treasure.
// Text: pages separated by '|', wrapped into lines of kTextColumns; only what
// the game's font draws.
//
// worldc writes it all as "overworld1.quest" beside the map, one object a
// line, room coordinates first, text already wrapped (lines joined by '/');
// a barrier's line ends with the tile it shows once opened.
#pragma once

#include <string>
#include <vector>

#include "wmap.h"

namespace World {

enum class QuestItem { kKey, kBombs, kDralms, kHeart, kSword, kBoomerang, kFire, kBow, kTreasure };

enum class QuestObjectKind { kChest, kItem, kPrize, kSign, kPerson, kWare, kGuardian, kBarrier };

// Areas of rooms for the HUD map: the overworld, caves, and dungeon n as
// kAreaDungeon + n.
inline constexpr int kAreaOverworld = 0;
inline constexpr int kAreaCave = 1;
inline constexpr int kAreaDungeon = 10;
inline constexpr int kMaxDungeon = 9;

inline constexpr int kTextColumns = 28;  // characters a line of the text box holds
inline constexpr int kTextLines = 4;     // lines a page holds
inline constexpr int kMaxCount = 99;
inline constexpr int kMaxPrice = 999;

struct QuestObject {
  QuestObjectKind kind = QuestObjectKind::kItem;
  RoomId room;
  int c = 0;
  int r = 0;
  QuestItem item = QuestItem::kKey;
  int count = 1;
  int price = 0;
  std::string text;  // wrapped: pages joined by '|', lines by '/'
  int openTile = 0;  // a barrier's tile once opened: its room's ground
};

struct KitEntry {
  QuestItem item = QuestItem::kKey;
  int count = 1;
};

struct Quest {
  std::string opening;  // wrapped like QuestObject::text
  std::vector<KitEntry> kit;
  std::vector<QuestObject> objects;
  std::vector<int> area = std::vector<int>(kWorldRoomsX * kWorldRoomsY, kAreaOverworld);

  int AreaOf(RoomId room) const { return area[room.y * kWorldRoomsX + room.x]; }
};

const char* QuestItemName(QuestItem item);
const char* QuestObjectKindName(QuestObjectKind kind);
// Only bombs and dralms come in counts.
bool QuestItemCounted(QuestItem item);

// Reads one quest line of a room file. Returns false when the line is none of
// the quest's (then `problem` stays empty) or when it is wrong (`problem` says
// why). A "dungeon" line sets the room's area and is left to the room reader.
bool ParseQuestRoomLine(const std::string& line, RoomId room, Quest* quest, std::string* problem);
// The same for world.txt's "opening" and "kit" lines.
bool ParseQuestWorldLine(const std::string& line, Quest* quest, std::string* problem);
// Splits `text` into pages at '|' and wraps each page; false with `problem`
// set for characters the font lacks, a word too long or a page too long.
bool WrapText(const std::string& text, std::string* wrapped, std::string* problem);

// The text of "overworld1.quest".
std::string QuestFileText(const Quest& quest);

}  // namespace World
