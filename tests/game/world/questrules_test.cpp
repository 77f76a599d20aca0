// Which quest object a hero deals with: the one its feet face within reach
// (chests, signs, people, barriers) and the one its box touches (finds and
// wares not yet taken), on the cell worked out from the object's room.
#include "game/world/questrules.h"

#include <gtest/gtest.h>

#include "game/world/entity.h"

namespace {

// Room (2, 1), cell (5, 4): map cell (37, 15), pixels (1184, 480).
constexpr float kCellX = 1184.0f, kCellY = 480.0f;

QuestBook Book(const char* lines) {
  QuestBook book;
  EXPECT_EQ(book.Parse(lines), 0);
  return book;
}

}  // namespace

TEST(QuestRules, AHeroFacesTheObjectItsFeetReach) {
  const QuestBook book = Book(
      "chest 2 1 5 4 key 1 0\n"
      "item 2 1 5 6 key 1 0\n");  // lying free: touched, never faced
  struct Case {
    const char* what;
    Vec2 heroAt;  // the hero box's top-left
    int facing;
    int expected;
  };
  const Case cases[] = {
      // Standing against each side of the chest's cell, as its walk stops it.
      {"below, facing up", {kCellX, kCellY + 32.0f - 16.0f + 2.0f}, DIR_UP, 0},
      {"above, facing down", {kCellX, kCellY - 32.0f - 1.0f}, DIR_DOWN, 0},
      {"left, facing right", {kCellX - 32.0f + 1.0f, kCellY - 8.0f}, DIR_RIGHT, 0},
      {"right, facing left", {kCellX + 32.0f - 1.0f, kCellY - 8.0f}, DIR_LEFT, 0},
      {"below, facing away", {kCellX, kCellY + 32.0f - 16.0f + 2.0f}, DIR_DOWN, QuestRules::kNone},
      {"a cell too far below", {kCellX, kCellY + 64.0f - 16.0f + 2.0f}, DIR_UP, QuestRules::kNone},
      {"no direction", {kCellX, kCellY + 32.0f - 16.0f + 2.0f}, DIR_NONE, QuestRules::kNone},
      {"above the find", {kCellX, kCellY + 32.0f - 1.0f}, DIR_DOWN, QuestRules::kNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuestRules::FacedObject(book, c.heroAt, c.facing), c.expected) << c.what;
}

TEST(QuestRules, AHeroTouchesFindsAndWaresNotYetTaken) {
  const QuestBook book = Book(
      "chest 2 1 5 4 key 1 0\n"  // never taken by touch
      "item 2 1 5 4 bombs 4 0\n"
      "ware 2 1 7 4 bow 1 30\n");
  QuestState state;
  state.Reset(book.Objects().size());
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX + 20.0f, kCellY}), 1);
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX + 64.0f - 20.0f, kCellY + 10.0f}), 2);
  // Edges only just meeting, inside the touch's margins, are no touch.
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX + 25.0f, kCellY}), QuestRules::kNone);
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX, kCellY - 25.0f}), QuestRules::kNone);
  state.MarkDone(1);
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX, kCellY}), QuestRules::kNone);
}

TEST(QuestRules, APrizeIsTakenByTouchOnlyOnceItHasAppeared) {
  const QuestBook book = Book("prize 2 1 5 4 treasure 1 0\n");
  QuestState state;
  state.Reset(book.Objects().size());
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX, kCellY}), QuestRules::kNone);
  state.MarkShown(0);
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX, kCellY}), 0);
  state.MarkDone(0);
  EXPECT_EQ(QuestRules::TouchedObject(book, state, {kCellX, kCellY}), QuestRules::kNone);
}

TEST(QuestRules, FindLinesNameWhatWasFound) {
  struct Case {
    QuestItem item;
    int count;
    const char* line;
  };
  const Case cases[] = {
      {QuestItem::kKey, 1, "a key"},
      {QuestItem::kBombs, 6, "6 bombs"},
      {QuestItem::kBombs, 1, "a bomb"},
      {QuestItem::kDralms, 20, "20 dralms"},
      {QuestItem::kHeart, 1, "a heart container"},
      {QuestItem::kSword, 1, "a better sword"},
      {QuestItem::kBoomerang, 1, "the boomerang"},
      {QuestItem::kBow, 1, "the bow"},
  };
  for (const Case& c : cases) {
    char line[48];
    QuestRules::DescribeFind(c.item, c.count, line, sizeof line);
    EXPECT_STREQ(line, c.line);
  }
}
