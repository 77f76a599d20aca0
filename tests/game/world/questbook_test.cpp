// The quest file as the game reads it: every kind of line, and the damaged
// lines it skips instead of trusting.
#include "game/world/questbook.h"

#include <gtest/gtest.h>

TEST(QuestBook, ReadsEveryKindOfLine) {
  QuestBook book;
  const int skipped = book.Parse(
      "# comment\n"
      "opening Far below a/guardian waits.|Go!\n"
      "kit bombs 8\n"
      "area 6 17 11\n"
      "area 2 12 1\n"
      "chest 7 7 3 4 key 1 0\n"
      "ware 2 12 5 5 bow 1 30\n"
      "sign 7 7 2 2 Village of Prael\n"
      "guardian 6 17 7 2\n"
      "barrier 3 2 7 5 fire 1 0 18\n"
      "barrier 3 2 8 5 fire 1 0\n");
  EXPECT_EQ(skipped, 0);
  ASSERT_EQ(book.Opening().size(), 2u);
  EXPECT_EQ(book.Opening()[0], (QuestPage{"Far below a", "guardian waits."}));
  EXPECT_EQ(book.Opening()[1], (QuestPage{"Go!"}));
  ASSERT_EQ(book.Kit().size(), 1u);
  EXPECT_EQ(book.Kit()[0].item, QuestItem::kBombs);
  EXPECT_EQ(book.Kit()[0].count, 8);
  EXPECT_EQ(book.AreaOf(6, 17), QuestBook::kAreaDungeon + 1);
  EXPECT_EQ(book.AreaOf(2, 12), QuestBook::kAreaCave);
  EXPECT_EQ(book.AreaOf(7, 7), QuestBook::kAreaOverworld);
  EXPECT_EQ(book.AreaOf(-1, 99), QuestBook::kAreaOverworld);
  ASSERT_EQ(book.Objects().size(), 6u);
  EXPECT_EQ(book.Objects()[1].kind, QuestKind::kWare);
  EXPECT_EQ(book.Objects()[1].price, 30);
  EXPECT_EQ(book.Objects()[2].text[0][0], "Village of Prael");
  EXPECT_EQ(book.Objects()[3].kind, QuestKind::kGuardian);
  EXPECT_EQ(book.Objects()[4].openTile, 18);
  EXPECT_EQ(book.Objects()[5].openTile, 0);  // a line without it opens to tile 0
}

TEST(QuestBook, SkipsDamagedLinesAndCutsTextToTheBox) {
  QuestBook book;
  const int skipped = book.Parse(
      "chest 16 7 3 4 key 1 0\n"        // room out of the world
      "chest 7 7 3 4 sword\n"           // count and price missing
      "item 7 7 3 4 crown 1 0\n"        // no such item
      "kit bombs 100\n"                 // too many
      "barrier 7 7 3 4 fire 1 0 256\n"  // no such tile
      "area 7 7 42\n"                   // no such area
      "sign 7 7 2 2 What?\n"            // the font has no '?'
      "sign 7 7 2 2\n"                  // no words
      "dragon 1 1 1 1\n"
      "person 7 7 2 2 " +
      std::string(40, 'A') + "/b/c/d/e\n");
  EXPECT_EQ(skipped, 9);
  ASSERT_EQ(book.Objects().size(), 1u);
  const QuestPage& page = book.Objects()[0].text[0];
  ASSERT_EQ(page.size(), static_cast<size_t>(QuestBook::kTextLines));
  EXPECT_EQ(page[0].size(), static_cast<size_t>(QuestBook::kTextColumns));
}

TEST(QuestBook, AMissingFileLeavesAnEmptyBook) {
  QuestBook book;
  EXPECT_FALSE(book.Load("no-such-folder/overworld1.quest"));
  EXPECT_FALSE(book.IsLoaded());
  EXPECT_TRUE(book.Objects().empty());
}
