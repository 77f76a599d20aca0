// QuestBook: the quest's objects as the world compiler wrote them into
// "overworld1.quest" beside the map: the opening words, the heroes' start
// kit, which rooms are caves and dungeons (for the HUD map), and the chests,
// finds, prizes, signs, people, wares, the guardian and barriers of every
// room. One line an object, room coordinates first:
//   opening <text>
//   kit <item> <count>
//   area <room x> <room y> <1 cave | 10 + n dungeon n>
//   <chest|item|prize|ware|barrier> <room x> <room y> <c> <r> <item> <count> <price>
//   (a barrier's line may end with the tile it shows once opened, 0 without)
//   <sign|person> <room x> <room y> <c> <r> <text>
//   guardian <room x> <room y> <c> <r>
// Text comes wrapped: pages joined by '|', lines by '/'. The file is not
// trusted: a line that does not read is logged and skipped, numbers out of
// range and text the font cannot draw are refused, lines are cut to fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class QuestItem : int32_t { kKey, kBombs, kDralms, kHeart, kSword, kBoomerang, kFire, kBow, kTreasure };
enum class QuestKind : int32_t { kChest, kItem, kPrize, kSign, kPerson, kWare, kGuardian, kBarrier };

// A text in pages of lines.
using QuestPage = std::vector<std::string>;
using QuestText = std::vector<QuestPage>;

struct QuestObject {
  QuestKind kind = QuestKind::kItem;
  int roomX = 0, roomY = 0;  // room of the world
  int c = 0, r = 0;          // cell of the room
  QuestItem item = QuestItem::kKey;
  int count = 1;
  int price = 0;
  int openTile = 0;  // a barrier's tile once opened
  QuestText text;
};

struct QuestKitEntry {
  QuestItem item = QuestItem::kKey;
  int count = 1;
};

class QuestBook {
 public:
  static constexpr int kRoomsX = 16;
  static constexpr int kRoomsY = 30;
  static constexpr int kTextColumns = 28;
  static constexpr int kTextLines = 4;
  static constexpr int kAreaOverworld = 0;
  static constexpr int kAreaCave = 1;
  static constexpr int kAreaDungeon = 10;  // + the dungeon's number, 1 to 9
  static constexpr int kMaxObjects = 1024;

  // Reads the file; false (and an empty book) when it cannot be opened. Bad
  // lines are logged and skipped.
  bool Load(const char* path);
  // Reads the file's text (the book counts as loaded); the number of lines
  // skipped as bad.
  int Parse(const std::string& contents);
  void Clear();

  bool IsLoaded() const { return loaded_; }
  const QuestText& Opening() const { return opening_; }
  const std::vector<QuestKitEntry>& Kit() const { return kit_; }
  const std::vector<QuestObject>& Objects() const { return objects_; }
  // kAreaOverworld for rooms outside the world.
  int AreaOf(int roomX, int roomY) const;

  static const char* ItemName(QuestItem item);
  static const char* KindName(QuestKind kind);

 private:
  bool ParseLine(const std::string& line);

  bool loaded_ = false;
  QuestText opening_;
  std::vector<QuestKitEntry> kit_;
  std::vector<QuestObject> objects_;
  std::vector<uint8_t> areas_ = std::vector<uint8_t>(kRoomsX * kRoomsY, kAreaOverworld);
};
