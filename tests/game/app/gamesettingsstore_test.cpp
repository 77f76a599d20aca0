#include "game/app/gamesettingsstore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/app/gamesettings.h"
#include "tests/common/temp_dir.h"

// Run from the build, the game keeps settings.ini in the current folder.
TEST(GameSettingsStore, SavedSettingsAreLoadedAgain) {
  ScopedTempDir folder;
  GameSettings missing;
  EXPECT_FALSE(LoadGameSettings(&missing)) << "no file yet";
  EXPECT_EQ(missing.musicVolume, GameSettings().musicVolume);

  GameSettings saved;
  saved.musicVolume = 4;
  saved.bindings.SetKey(GameAction::Menu, 'p');
  ASSERT_TRUE(SaveGameSettings(saved));
  GameSettings loaded;
  ASSERT_TRUE(LoadGameSettings(&loaded));
  EXPECT_EQ(loaded.musicVolume, 4);
  EXPECT_EQ(loaded.bindings.Key(GameAction::Menu), static_cast<unsigned>('p'));
}

// A settings file that cannot be replaced (here a folder stands in its
// place, which stops even root) is a failure to report, nothing more.
TEST(GameSettingsStore, AFileThatCannotBeWrittenIsNotFatal) {
  ScopedTempDir folder;
  ASSERT_EQ(mkdir(folder.File(kSettingsFileName).c_str(), 0755), 0);
  EXPECT_FALSE(SaveGameSettings(GameSettings()));
  struct stat status;
  ASSERT_EQ(stat(folder.File(kSettingsFileName).c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode)) << "what stood there is left alone";
}
