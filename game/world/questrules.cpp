/*
 * Answers which quest object a hero meets. FacedObject puts a reach point past the feet in the
 * facing direction and looks for a faced kind on that map cell. TouchedObject overlaps the hero's
 * box with the cells of touch kinds not yet done, and DescribeFind words a find. Both searches
 * return the first match in book order, as an index into the book's objects.
 */
#include "game/world/questrules.h"

#include <cmath>
#include <cstdio>

#include "game/world/entity.h"

namespace QuestRules {

namespace {

constexpr int kRoomColumns = 16;
constexpr int kRoomRows = 11;
// The hero's feet within its box, as its walk probes them.
constexpr float kFeetLeft = 2.0f, kFeetRight = 30.0f, kFeetTop = 16.0f, kFeetBottom = 31.0f;
// How far past its feet a hero reaches to open, read or push.
constexpr float kReach = 6.0f;
// Boxes are shrunk by this much on every side for a touch.
constexpr float kTouchInset = 4.0f;

bool IsFaced(QuestKind kind) {
  return kind == QuestKind::kChest || kind == QuestKind::kSign || kind == QuestKind::kPerson ||
         kind == QuestKind::kBarrier;
}

// Walked onto: finds lying free, wares, and a prize once its room has shown it.
bool IsTouched(const QuestState& state, QuestKind kind, size_t index) {
  // A prize counts only once the state shows it; until then walking over its cell takes nothing.
  return kind == QuestKind::kItem || kind == QuestKind::kWare ||
         (kind == QuestKind::kPrize && state.IsShown(index));
}

// The point a hero reaches for: the middle of the feet's edge facing
// `direction`, kReach beyond it.
Vec2 ReachPoint(Vec2 heroAt, int direction) {
  // The feet's middle lies 16 across and 23.5 down from the box's corner.
  const float middleX = heroAt.x + (kFeetLeft + kFeetRight) / 2.0f;
  const float middleY = heroAt.y + (kFeetTop + kFeetBottom) / 2.0f;
  switch (direction) {
    case DIR_UP:
      // Example: a hero at (64, 96) facing up reaches for (80, 106); facing right, for (100,
      // 119.5).
      return {middleX, heroAt.y + kFeetTop - kReach};
    case DIR_DOWN:
      return {middleX, heroAt.y + kFeetBottom + kReach};
    case DIR_LEFT:
      return {heroAt.x + kFeetLeft - kReach, middleY};
    case DIR_RIGHT:
      return {heroAt.x + kFeetRight + kReach, middleY};
    default:
      // An unknown direction gives a point FacedObject refuses.
      return {-1.0f, -1.0f};
  }
}

}  // namespace

// World tile coordinates: rooms are 16 by 11 cells, so room (1, 2), cell (3, 4) is column 19, row
// 26.
int MapColumn(const QuestObject& object) { return object.roomX * kRoomColumns + object.c; }
int MapRow(const QuestObject& object) { return object.roomY * kRoomRows + object.r; }

bool BlocksHeroes(QuestKind kind) { return kind == QuestKind::kChest || kind == QuestKind::kPerson; }

int FacedObject(const QuestBook& book, Vec2 heroAt, int direction) {
  const Vec2 point = ReachPoint(heroAt, direction);
  // Also stops a reach past the world's left or top edge: a hero at x 2 facing left reaches to x
  // -2.
  if (point.x < 0.0f || point.y < 0.0f) return kNone;
  const int column = static_cast<int>(std::floor(point.x / kCellPixels));
  const int row = static_cast<int>(std::floor(point.y / kCellPixels));
  const std::vector<QuestObject>& objects = book.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    // Done objects are still found here; only kind and cell are checked.
    if (IsFaced(objects[i].kind) && MapColumn(objects[i]) == column && MapRow(objects[i]) == row)
      return static_cast<int>(i);
  }
  return kNone;
}

int TouchedObject(const QuestBook& book, const QuestState& state, Vec2 heroAt) {
  // The hero's 32 x 32 box and the object's cell each shrink to 24 x 24, and strict comparisons
  // mean boxes meeting only at an edge don't touch. For column 3 (100 to 124), a hero at x 76
  // (right edge 104) touches; at x 72 (right edge 100) it does not.
  const float left = heroAt.x + kTouchInset, right = heroAt.x + kCellPixels - kTouchInset;
  const float top = heroAt.y + kTouchInset, bottom = heroAt.y + kCellPixels - kTouchInset;
  const std::vector<QuestObject>& objects = book.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (!IsTouched(state, objects[i].kind, i) || state.IsDone(i)) continue;
    const float cellLeft = static_cast<float>(MapColumn(objects[i]) * kCellPixels) + kTouchInset;
    const float cellTop = static_cast<float>(MapRow(objects[i]) * kCellPixels) + kTouchInset;
    const float cellRight = cellLeft + kCellPixels - 2.0f * kTouchInset;
    const float cellBottom = cellTop + kCellPixels - 2.0f * kTouchInset;
    if (left < cellRight && cellLeft < right && top < cellBottom && cellTop < bottom)
      return static_cast<int>(i);
  }
  return kNone;
}

void DescribeFind(QuestItem item, int count, char* out, size_t size) {
  switch (item) {
    case QuestItem::kKey:
      std::snprintf(out, size, "a key");
      break;
    case QuestItem::kBombs:
    case QuestItem::kDralms:
      // Only bombs and dralms mention a count: one reads "a bomb", six "6 bombs"; other finds
      // ignore count.
      if (count == 1)
        std::snprintf(out, size, item == QuestItem::kBombs ? "a bomb" : "a dralm");
      else
        std::snprintf(out, size, "%d %s", count, QuestBook::ItemName(item));
      break;
    case QuestItem::kHeart:
      std::snprintf(out, size, "a heart container");
      break;
    case QuestItem::kSword:
      std::snprintf(out, size, "a better sword");
      break;
    default:
      // Boomerang, fire, bow and treasure take their table name; snprintf cuts every wording to
      // size.
      std::snprintf(out, size, "the %s", QuestBook::ItemName(item));
      break;
  }
}

}  // namespace QuestRules
