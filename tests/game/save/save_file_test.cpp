// The save file's text: a round trip keeps every value to the bit, each kind
// of damage is refused with its reason, a newer version is told apart from a
// damaged file, and the fixture of every version this build reads loads.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "game/save/crc32.h"
#include "game/save/savefile.h"
#include "tests/common/temp_dir.h"
#include "tests/game/save/save_fixtures.h"

namespace {

// The text with a check word made for it, as a tool that edits saves would
// leave it: only the other checks can refuse what it says.
std::string Sealed(const std::string& body) {
  char check[32];
  std::snprintf(check, sizeof check, "crc32 %08x\n", Crc32(body.data(), body.size()));
  return body + check;
}

// The sample's file with `from` replaced by `to` in its body, sealed again.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = WriteSaveText(save_test::SampleGame());
  text.erase(text.rfind("crc32 "));
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return Sealed(text);
}

bool Read(const std::string& text, SaveGame* game, SaveProblem* problem) {
  return ReadSaveText(text.data(), text.size(), game, problem);
}

}  // namespace

TEST(SaveFile, RoundTripGivesBackEveryValueToTheBit) {
  const SaveGame saved = save_test::SampleGame();
  const std::string text = WriteSaveText(saved);
  SaveGame loaded;
  SaveProblem problem;
  ASSERT_TRUE(Read(text, &loaded, &problem)) << problem.text;
  EXPECT_TRUE(loaded == saved);
  EXPECT_EQ(problem.status, SaveStatus::Loaded);
  // Written again, the same bytes.
  EXPECT_EQ(WriteSaveText(loaded), text);
}

TEST(SaveFile, EmptyListsAndEmptyNameRoundTrip) {
  SaveGame saved;
  saved.x = 100.0f;
  saved.y = 200.0f;
  SaveGame loaded;
  SaveProblem problem;
  ASSERT_TRUE(Read(WriteSaveText(saved), &loaded, &problem)) << problem.text;
  EXPECT_TRUE(loaded == saved);
}

TEST(SaveFile, EachKindOfDamageIsRefusedWithItsReason) {
  const std::string good = WriteSaveText(save_test::SampleGame());
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x04;
  std::string manyReturns;
  for (int i = 0; i < 17; ++i) manyReturns += "return 118 80\n";
  struct Case {
    const char* what;
    std::string text;
    SaveStatus status;
    const char* reason;  // a part of the reason
  };
  const Case cases[] = {
      {"empty", "", SaveStatus::Damaged, "does not start"},
      {"other file", "GIF89a\n", SaveStatus::Damaged, "does not start"},
      {"cut short", good.substr(0, good.size() / 2), SaveStatus::Damaged, "check word"},
      {"last byte lost", good.substr(0, good.size() - 1), SaveStatus::Damaged, "check word"},
      {"flipped bit", flipped, SaveStatus::Damaged, "check word"},
      {"too large", good + std::string(kMaxSaveBytes, '#'), SaveStatus::Damaged, "larger"},
      {"newer version", Edited("PRAEL SAVE 2", "PRAEL SAVE 3"), SaveStatus::TooNew, "up to version 2"},
      {"version 0", Edited("PRAEL SAVE 2", "PRAEL SAVE 0"), SaveStatus::Damaged, "no save version"},
      {"version not a number", Edited("PRAEL SAVE 2", "PRAEL SAVE 2x"), SaveStatus::Damaged,
       "does not start"},
      {"a version 2 key in version 1", Edited("PRAEL SAVE 2", "PRAEL SAVE 1"), SaveStatus::Damaged,
       "unknown key \"deaths\""},
      {"no deaths line", Edited("deaths 4\n", ""), SaveStatus::Damaged, "no deaths line"},
      {"treasure 2", Edited("treasure 1", "treasure 2"), SaveStatus::Damaged, "treasure"},
      {"object index too large", Edited("done 17", "done 1024"), SaveStatus::Damaged, "done"},
      {"room seen below the world", Edited("seen 11 17", "seen 11 30"), SaveStatus::Damaged, "seen"},
      {"negative tally", Edited("monsters_beaten 31", "monsters_beaten -1"), SaveStatus::Damaged,
       "monsters_beaten"},
      {"keys above the limit", Edited("keys 3", "keys 1200"), SaveStatus::Damaged, "keys"},
      {"negative dralms", Edited("dralms 999", "dralms -1"), SaveStatus::Damaged, "dralms"},
      {"health above most", Edited("health 2.75", "health 6"), SaveStatus::Damaged, "more than most_health"},
      {"no health", Edited("most_health 5\nhealth 2.75\n", "most_health 5\n"), SaveStatus::Damaged,
       "no health line"},
      {"health twice", Edited("health 2.75\n", "health 2.75\nhealth 2\n"), SaveStatus::Damaged,
       "more health lines"},
      {"unknown key", Edited("keys 3\n", "keys 3\nlives 9\n"), SaveStatus::Damaged, "unknown key"},
      {"place not a number", Edited("place 3488.125", "place nan"), SaveStatus::Damaged, "place"},
      {"place outside the world", Edited("place 3488.125", "place 9000"), SaveStatus::Damaged, "place"},
      {"place missing a number", Edited("place 3488.125 ", "place 3488.125"), SaveStatus::Damaged, "place"},
      {"a number too many", Edited("keys 3", "keys 3 4"), SaveStatus::Damaged, "keys"},
      {"two spaces", Edited("stand_up 120 83", "stand_up 120  83"), SaveStatus::Damaged, "stand_up"},
      {"door side 5", Edited("door 7 6 3", "door 7 6 5"), SaveStatus::Damaged, "door"},
      {"door room outside", Edited("door 7 6 3", "door 7 38 3"), SaveStatus::Damaged, "door"},
      {"17 return points", Edited("return 118 80\n", manyReturns), SaveStatus::Damaged, "more return lines"},
      {"control byte in the name", Edited("Anna", "An\tna"), SaveStatus::Damaged, "not text"},
      {"name too long", Edited("Anna of the Lake", std::string(70, 'A')), SaveStatus::Damaged, "name"},
      {"no name", Edited("name Anna of the Lake\n", ""), SaveStatus::Damaged, "no name"},
  };
  for (const Case& c : cases) {
    SaveGame game;
    SaveProblem problem;
    EXPECT_FALSE(Read(c.text, &game, &problem)) << c.what;
    EXPECT_EQ(problem.status, c.status) << c.what;
    EXPECT_NE(std::strstr(problem.text, c.reason), nullptr) << c.what << ": " << problem.text;
  }
}

// A save of each version this build has written; each must load, with the
// values it was written with (converted to this version), and this build
// writes the newest fixture's bytes.
TEST(SaveFile, FixtureOfEveryVersionLoads) {
  struct Case {
    const char* file;
    SaveGame expected;
  };
  const Case cases[] = {
      {"version1.sav", save_test::SampleGameFromVersion1()},
      {"version2.sav", save_test::SampleGame()},
  };
  static_assert(sizeof cases / sizeof cases[0] == kSaveVersion, "a fixture for every version");
  for (const Case& c : cases) {
    const std::string text = ReadFileText(std::string(PRAEL_SAVE_FIXTURES_DIR) + "/" + c.file);
    ASSERT_FALSE(text.empty()) << c.file;
    SaveGame loaded;
    SaveProblem problem;
    ASSERT_TRUE(Read(text, &loaded, &problem)) << c.file << ": " << problem.text;
    EXPECT_TRUE(loaded == c.expected) << c.file;
  }
  EXPECT_EQ(WriteSaveText(save_test::SampleGame()),
            ReadFileText(std::string(PRAEL_SAVE_FIXTURES_DIR) + "/version2.sav"));
}
