/*
 * Reads the quest's lines from room files and world.txt into a Quest, wraps sign, person and
 * opening text to fit the text box, and writes the Quest back out as the text of the .quest file.
 * Words become enum values through two name tables kept in the enums' order. ParseQuestRoomLine
 * and ParseQuestWorldLine return false with problem left empty for lines that are not theirs, so a
 * caller can hand such a line to other readers. Both expect problem to be empty on entry and the
 * line to hold at least one word.
 */
#include "quest.h"

#include <cctype>
#include <sstream>

#include "source_text.h"

namespace World {

namespace {

// Index i names QuestItem value i, as the casts in ItemByName and QuestItemName assume. kKindNames
// does the same for QuestObjectKind.
constexpr const char* kItemNames[] = {"key",       "bombs", "dralms", "heart",   "sword",
                                      "boomerang", "fire",  "bow",    "treasure"};
constexpr const char* kKindNames[] = {"chest",  "item", "prize",    "sign",
                                      "person", "ware", "guardian", "barrier"};

bool ItemByName(const std::string& name, QuestItem* item) {
  for (size_t i = 0; i < std::size(kItemNames); ++i) {
    if (name == kItemNames[i]) {
      *item = static_cast<QuestItem>(i);
      return true;
    }
  }
  return false;
}

bool KindByName(const std::string& name, QuestObjectKind* kind) {
  for (size_t i = 0; i < std::size(kKindNames); ++i) {
    if (name == kKindNames[i]) {
      *kind = static_cast<QuestObjectKind>(i);
      return true;
    }
  }
  return false;
}

// The font draws letters, digits and these.
bool FontDraws(char symbol) {
  // The cast to unsigned char keeps isalnum defined for chars that have the high bit set.
  return std::isalnum(static_cast<unsigned char>(symbol)) ||
         std::string(" -.,!'&").find(symbol) != std::string::npos;
}

// "<item> [N]" starting at words[at]; `used` is how many words it took.
bool ParseItem(const std::vector<std::string>& words, size_t at, QuestItem* item, int* count, size_t* used,
               std::string* problem) {
  if (at >= words.size() || !ItemByName(words[at], item)) {
    *problem = "expected an item: key, bombs N, dralms N, heart, sword, boomerang, fire, bow or treasure";
    return false;
  }
  *count = 1;
  *used = 1;
  // Uncounted items take one word and a count of 1. Bombs and dralms need the next word to be 1 to
  // kMaxCount, so "bombs 5" uses two words and a bare "bombs" fails.
  if (!QuestItemCounted(*item)) return true;
  if (at + 1 >= words.size() || !ParseInt(words[at + 1], 1, kMaxCount, count)) {
    *problem = std::string(kItemNames[static_cast<int>(*item)]) + " take a count 1-99";
    return false;
  }
  *used = 2;
  return true;
}

bool ParseObject(const std::string& line, const std::vector<std::string>& words, QuestObjectKind kind,
                 QuestObject* object, std::string* problem) {
  object->kind = kind;
  // words[0] is the kind and words[1] and words[2] are the cell. Too few words, or a cell outside
  // the room, fails before any kind-specific check.
  if (words.size() < 3 || !ParseInt(words[1], 0, kRoomColumns - 1, &object->c) ||
      !ParseInt(words[2], 0, kRoomRows - 1, &object->r)) {
    *problem = std::string("expected: ") + kKindNames[static_cast<int>(kind)] + " <c 0-15> <r 0-10> ...";
    return false;
  }
  size_t used = 0;
  switch (kind) {
    case QuestObjectKind::kSign:
    case QuestObjectKind::kPerson:
      if (words.size() < 4) {
        *problem = "a sign or a person needs its words";
        return false;
      }
      return WrapText(TextAfterWords(line, 3), &object->text, problem);
    case QuestObjectKind::kGuardian:
      // No words may follow, and the cell must leave one more column and one more row for the 2 x
      // 2 body.
      if (words.size() != 3 || object->c > kRoomColumns - 2 || object->r > kRoomRows - 2) {
        *problem = "expected: guardian <c 0-14> <r 0-9> (its top-left cell of 2 x 2)";
        return false;
      }
      return true;
    case QuestObjectKind::kBarrier:
      if (!ParseItem(words, 3, &object->item, &object->count, &used, problem)) return false;
      // A barrier needs exactly one uncounted item. "barrier 1 2 bombs" already failed in
      // ParseItem, and "barrier 1 2 bombs 5" fails here on its fifth word.
      if (words.size() != 4 || QuestItemCounted(object->item)) {
        *problem = "expected: barrier <c> <r> <item without a count>";
        return false;
      }
      return true;
    case QuestObjectKind::kWare:
      if (!ParseItem(words, 3, &object->item, &object->count, &used, problem)) return false;
      // The price follows the item's words. In "ware 3 4 bombs 5 20", used is 2, so there must be
      // 6 words and words[5] is the price.
      if (words.size() != 3 + used + 1 || !ParseInt(words[3 + used], 1, kMaxPrice, &object->price)) {
        *problem = "expected: ware <c> <r> <item> [N] <price 1-999>";
        return false;
      }
      return true;
    default:
      // Chests, finds and prizes take just the item and its count.
      if (!ParseItem(words, 3, &object->item, &object->count, &used, problem)) return false;
      if (words.size() != 3 + used) {
        *problem = std::string("expected: ") + kKindNames[static_cast<int>(kind)] + " <c> <r> <item> [N]";
        return false;
      }
      return true;
  }
}

}  // namespace

const char* QuestItemName(QuestItem item) { return kItemNames[static_cast<int>(item)]; }

const char* QuestObjectKindName(QuestObjectKind kind) { return kKindNames[static_cast<int>(kind)]; }

bool QuestItemCounted(QuestItem item) { return item == QuestItem::kBombs || item == QuestItem::kDralms; }

bool ParseQuestRoomLine(const std::string& line, RoomId room, Quest* quest, std::string* problem) {
  const std::vector<std::string> words = Words(line);
  // A reference into the row-major room grid, so cave and dungeon lines write the room's area in
  // place.
  int& area = quest->area[room.y * kWorldRoomsX + room.x];
  if (words[0] == "cave") {
    if (words.size() != 1) *problem = "expected: cave";
    area = kAreaCave;
    return problem->empty();
  }
  if (words[0] == "dungeon") {
    // The room reader sets the dungeon flag as well.
    int number = 1;
    if (words.size() > 2 || (words.size() == 2 && !ParseInt(words[1], 1, kMaxDungeon, &number)))
      *problem = "expected: dungeon [<n 1-9>]";
    // "dungeon 3" gives area 13 and a bare "dungeon" gives 11. Returning false every time leaves
    // the line to the room reader, with problem set only when the words are bad.
    area = kAreaDungeon + number;
    return false;
  }
  QuestObjectKind kind = QuestObjectKind::kItem;
  // An unknown first word means this is not a quest line: the result is false with problem still
  // empty.
  if (!KindByName(words[0], &kind)) return false;
  QuestObject object;
  object.room = room;
  if (!ParseObject(line, words, kind, &object, problem)) return false;
  quest->objects.push_back(object);
  return true;
}

bool ParseQuestWorldLine(const std::string& line, Quest* quest, std::string* problem) {
  const std::vector<std::string> words = Words(line);
  if (words[0] == "opening") {
    if (!quest->opening.empty()) *problem = "the opening is given twice";
    return problem->empty() && WrapText(TextAfterWords(line, 1), &quest->opening, problem);
  }
  if (words[0] != "kit") return false;
  KitEntry entry;
  size_t used = 0;
  if (!ParseItem(words, 1, &entry.item, &entry.count, &used, problem)) return false;
  // No words may follow the item, so "kit sword 2" fails.
  if (words.size() != 1 + used) {
    *problem = "expected: kit <item> [N]";
    return false;
  }
  quest->kit.push_back(entry);
  return true;
}

bool WrapText(const std::string& text, std::string* wrapped, std::string* problem) {
  wrapped->clear();
  std::istringstream pages(text);
  std::string page;
  bool firstPage = true;
  while (std::getline(pages, page, '|')) {
    // Starting with one empty line keeps lines.back() valid and lets an empty page be caught
    // below.
    std::vector<std::string> lines(1);
    for (const std::string& word : Words(page)) {
      for (char symbol : word) {
        if (!FontDraws(symbol)) {
          *problem = std::string("the font has no '") + symbol + "'";
          return false;
        }
      }
      if (word.size() > static_cast<size_t>(kTextColumns)) {
        *problem = "the word '" + word + "' is longer than a line";
        return false;
      }
      std::string& last = lines.back();
      if (last.empty()) {
        last = word;
      } else if (last.size() + 1 + word.size() <= static_cast<size_t>(kTextColumns)) {
        last += " " + word;
      } else {
        lines.push_back(word);
      }
    }
    if (lines.front().empty()) {
      *problem = "a page holds no words";
      return false;
    }
    if (lines.size() > static_cast<size_t>(kTextLines)) {
      *problem = "the page '" + page + "' needs more than 4 lines of 28 characters: split it with '|'";
      return false;
    }
    // Pages are joined by '|' and their lines by '/'.
    if (!firstPage) *wrapped += "|";
    firstPage = false;
    for (size_t i = 0; i < lines.size(); ++i) *wrapped += (i > 0 ? "/" : "") + lines[i];
  }
  // An empty text gives getline no page at all, so it is caught here instead of in the loop.
  if (wrapped->empty()) *problem = "the text holds no words";
  return problem->empty();
}

std::string QuestFileText(const Quest& quest) {
  std::ostringstream out;
  out << "# The quest's objects, compiled by worldc from content/world; one a line.\n";
  if (!quest.opening.empty()) out << "opening " << quest.opening << "\n";
  for (const KitEntry& entry : quest.kit)
    out << "kit " << QuestItemName(entry.item) << " " << entry.count << "\n";
  for (int i = 0; i < kWorldRoomsX * kWorldRoomsY; ++i) {
    // Only rooms off the overworld are written. x and y undo the row-major index that AreaOf uses.
    if (quest.area[i] != kAreaOverworld)
      out << "area " << i % kWorldRoomsX << " " << i / kWorldRoomsX << " " << quest.area[i] << "\n";
  }
  for (const QuestObject& object : quest.objects) {
    out << QuestObjectKindName(object.kind) << " " << object.room.x << " " << object.room.y << " " << object.c
        << " " << object.r;
    switch (object.kind) {
      case QuestObjectKind::kSign:
      case QuestObjectKind::kPerson:
        out << " " << object.text;
        break;
      case QuestObjectKind::kGuardian:
        break;
      default:
        // Every other kind writes item, count and price, so a chest writes its default price of 0.
        // A barrier also adds its openTile.
        out << " " << QuestItemName(object.item) << " " << object.count << " " << object.price;
        if (object.kind == QuestObjectKind::kBarrier) out << " " << object.openTile;
        break;
    }
    out << "\n";
  }
  return out.str();
}

}  // namespace World
