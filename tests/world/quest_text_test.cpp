// The quest's lines in the sources: what they read into, the text they wrap
// for the box, and the mistakes they refuse.
#include <gtest/gtest.h>

#include "quest.h"

namespace {

// One case: the quest line to read, then either the text it must produce in the quest file or the
// start of the problem message, and whether it should read.
struct QuestLine {
  const char* line;
  const char* written;  // the line of "overworld1.quest", or the start of the problem
  bool good;
};

// Lets test output name each parameter by its quest line instead of by its bytes.
void PrintTo(const QuestLine& c, std::ostream* out) { *out << c.line; }

class QuestRoomLine : public testing::TestWithParam<QuestLine> {};

TEST_P(QuestRoomLine, ReadsOrSaysWhy) {
  World::Quest quest;
  std::string problem;
  // The line is read as belonging to room 3 4, which the written text puts right after the
  // keyword.
  const bool read = World::ParseQuestRoomLine(GetParam().line, World::RoomId{3, 4}, &quest, &problem);
  if (GetParam().good) {
    ASSERT_TRUE(read) << problem;
    EXPECT_NE(World::QuestFileText(quest).find(GetParam().written), std::string::npos)
        << World::QuestFileText(quest);
  } else {
    EXPECT_FALSE(read);
    // rfind at position 0 only matches at the start, so this checks that the problem begins with
    // the expected text.
    EXPECT_EQ(problem.rfind(GetParam().written, 0), 0u) << problem;
  }
}

// Omitted counts become 1 and omitted prices 0, so "ware 5 5 bow 30" is one bow for 30; "cave"
// becomes an area line for the room; a sign's " | " is stored as '|'. Chest columns run 0 to 15
// but guardian columns only 0 to 14.
const QuestLine kLines[] = {
    {"chest 3 4 bombs 5", "chest 3 4 3 4 bombs 5 0\n", true},
    {"item 1 2 heart", "item 3 4 1 2 heart 1 0\n", true},
    {"prize 7 8 treasure", "prize 3 4 7 8 treasure 1 0\n", true},
    {"ware 5 5 bow 30", "ware 3 4 5 5 bow 1 30\n", true},
    {"ware 6 5 bombs 4 10", "ware 3 4 6 5 bombs 4 10\n", true},
    {"guardian 7 3", "guardian 3 4 7 3\n", true},
    {"barrier 7 0 fire", "barrier 3 4 7 0 fire 1 0 0\n", true},
    {"cave", "area 3 4 1\n", true},
    {"sign 2 2 It's dangerous to go alone! | Take the old road east.",
     "sign 3 4 2 2 It's dangerous to go alone!|Take the old road east.\n", true},
    {"chest 3 4 bombs", "bombs take a count 1-99", false},
    {"chest 16 4 key", "expected: chest <c 0-15>", false},
    {"item 1 2 shield", "expected an item", false},
    {"ware 5 5 bow", "expected: ware", false},
    {"guardian 15 3", "expected: guardian <c 0-14>", false},
    {"sign 2 2 Where now?", "the font has no '?'", false},
    {"dungeon 12", "expected: dungeon [<n 1-9>]", false},
};

INSTANTIATE_TEST_SUITE_P(Lines, QuestRoomLine, testing::ValuesIn(kLines));

TEST(QuestText, WrapsPagesIntoLinesOfTheBox) {
  std::string wrapped, problem;
  ASSERT_TRUE(
      World::WrapText("Far below the old keep a guardian keeps the treasure. | Go!", &wrapped, &problem));
  // Line breaks inside a page are written as '/' and page breaks as '|', with the spaces around
  // each dropped.
  EXPECT_EQ(wrapped, "Far below the old keep a/guardian keeps the treasure.|Go!");
  // A single word of 145 letters is refused.
  EXPECT_FALSE(World::WrapText(std::string(5 * 29, 'a'), &wrapped, &problem));
  EXPECT_FALSE(
      World::WrapText("one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                      "fifteen sixteen seventeen eighteen nineteen twenty",
                      &wrapped, &problem));
  EXPECT_NE(problem.find("more than 4 lines"), std::string::npos) << problem;
  // A trailing " | " opens a page with no words, which is refused with its own message.
  EXPECT_FALSE(World::WrapText("Go! | ", &wrapped, &problem));
  EXPECT_EQ(problem, "a page holds no words");
}

}  // namespace
