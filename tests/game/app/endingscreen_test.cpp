// The ending screen's rows: the players' names, the time in minutes and
// seconds (hours once there are any), the falls, monsters and rooms.
#include "game/app/endingscreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Rows(const EndingScreen& screen) {
  std::string all;
  for (int i = 0; i < screen.RowCount(); ++i) all += std::string(screen.Row(i)) + "|";
  return all;
}

TEST(EndingScreen, RowsTellWhoPlayedAndWhatItTook) {
  struct Case {
    const char* first;
    const char* second;
    EndingFigures figures;
    const char* rows;
  };
  const Case cases[] = {
      {"Anna",
       "Ben",
       {754, 3, 57, 61},
       "THE TREASURE IS FOUND!||Anna & Ben||TIME TAKEN 12:34|DEATHS 3|MONSTERS BEATEN 57|ROOMS SEEN "
       "61||PRESS A KEY|"},
      {"Anna",
       "",
       {3723, 0, 1, 2},
       "THE TREASURE IS FOUND!||Anna||TIME TAKEN 1:02:03|DEATHS 0|MONSTERS BEATEN 1|ROOMS SEEN 2||PRESS A "
       "KEY|"},
      // names are cut to twelve glyphs each, so that both fit one row
      {"Abcdefghijklmnop",
       "Zyxwvutsrqponm",
       {5, 0, 0, 1},
       "THE TREASURE IS FOUND!||Abcdefghijkl & Zyxwvutsrqpo||TIME TAKEN 0:05|DEATHS 0|MONSTERS BEATEN 0|"
       "ROOMS SEEN 1||PRESS A KEY|"},
  };
  for (const Case& test : cases) {
    EndingScreen screen;
    EXPECT_FALSE(screen.IsOpen());
    screen.Open(test.first, test.second, test.figures);
    EXPECT_TRUE(screen.IsOpen());
    EXPECT_EQ(Rows(screen), test.rows);
    for (int i = 0; i < screen.RowCount(); ++i)
      EXPECT_LE(std::string(screen.Row(i)).size(), static_cast<size_t>(EndingScreen::kRowChars));
    screen.Close();
    EXPECT_FALSE(screen.IsOpen());
  }
}

}  // namespace
