/*
 * Checks how candidate data folders are listed from the --data-dir option, the install flag, the
 * program's folder and the current folder, and how EnterDataFolder either changes into a folder or
 * writes why it cannot into a buffer of the caller's size.
 */
#include "game/app/datafolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/temp_dir.h"

namespace {

// One start-up situation and the candidate folders it must give, in order.
struct CandidateCase {
  const char* name;
  const char* dataDirOption;
  bool installed;
  const char* currentFolder;
  std::vector<std::string> expected;
};

}  // namespace

TEST(DataFolder, CandidatesFollowTheWayTheGameWasStarted) {
  const CandidateCase cases[] = {
      {"--data-dir alone", "/opt/prael-data", false, "/home/anna", {"/opt/prael-data"}},
      {"--data-dir installed too", "data", true, "/home/anna", {"data"}},
      {"installed: beside the program only", nullptr, true, "/home/anna", {"(the install's data folder)"}},
      {"run folder: current, then the program's", nullptr, false, "/home/anna", {"/home/anna", "/usr/games"}},
      {"started in its own folder: once", nullptr, false, "/usr/games", {"/usr/games"}},
      {"current folder unknown", nullptr, false, "", {"/usr/games"}},
  };
  for (const CandidateCase& c : cases) {
    SCOPED_TRACE(c.name);
    char out[kMaxDataFolders][kDataFolderPathSize];
    const int count =
        ListDataFolderCandidates(c.dataDirOption, c.installed, "/usr/games", c.currentFolder, out);
    ASSERT_EQ(count, static_cast<int>(c.expected.size()));
    // For an installed game, the test checks only that the single candidate lies under /usr/games/
    // and ends in a folder named prael.
    if (c.installed && c.dataDirOption == nullptr) {
      // The installed data folder is the install's, relative to the program.
      EXPECT_EQ(std::string(out[0]).rfind("/usr/games/", 0), 0u) << out[0];
      EXPECT_EQ(std::filesystem::path(out[0]).filename(), "prael") << out[0];
      continue;
    }
    // Order matters: when the current folder differs from the program's, the current folder is
    // tried first.
    for (int i = 0; i < count; ++i) EXPECT_EQ(out[i], c.expected[static_cast<size_t>(i)]);
  }
}

TEST(DataFolder, AFolderWithAnyDataFileIsEnteredAndAMissingOneIsNamed) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("damaged/sounds"));
  std::filesystem::create_directories(dir.File("empty"));
  char error[2 * kDataFolderPathSize] = "";
  // A data folder that lost its sprite.def is still the data folder: the
  // loaders report what is missing.
  ASSERT_TRUE(EnterDataFolder(dir.File("damaged").c_str(), error, sizeof error)) << error;
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.File("damaged")));

  // The damaged folder holds only sounds, and that is enough; the empty folder holds none of the
  // three items, so entering it fails.
  EXPECT_FALSE(EnterDataFolder(dir.File("empty").c_str(), error, sizeof error));
  EXPECT_EQ(std::string(error), "no game data (sprite.def, overworld1.wmap, sounds) in " + dir.File("empty") +
                                    "; give --data-dir FOLDER to name it");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.File("damaged")))
      << "a failed search leaves the current folder";

  // With 24 bytes, the message is cut to its first 23 characters and still ends in a zero byte.
  char tiny[24];
  EXPECT_FALSE(EnterDataFolder(dir.File("empty").c_str(), tiny, sizeof tiny));
  EXPECT_EQ(std::string(tiny),
            std::string("no game data (sprite.def, overworld1.wmap").substr(0, sizeof tiny - 1));
}
