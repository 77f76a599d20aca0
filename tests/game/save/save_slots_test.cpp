// The slot files: the save before each write becomes the backup, a write
// that cannot finish leaves the old save in place, a damaged save is set
// aside under its own name and its backup offered (and taken when asked), a
// newer build's save is left alone, and the slot list finds the newest and
// the first empty slot.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>
#include <cstring>
#include <string>

#include "game/render/rendprael_room.h"
#include "game/save/crc32.h"
#include "game/save/saveslots.h"
#include "tests/common/temp_dir.h"
#include "tests/game/save/save_fixtures.h"

namespace {

class OpenWorld : public SaveWorld {
 public:
  int MapDoorState(int, int, int) const override { return DOOR_LOCKED; }
  bool TileStandable(int, int) const override { return true; }
  size_t QuestObjectCount() const override { return 64; }  // more than any sample has
};

class SaveSlotsTest : public ::testing::Test {
 protected:
  std::string Slot(int slot, const char* suffix = "") const {
    return folder.File("saves/slot" + std::to_string(slot) + ".sav" + suffix);
  }
  std::string Saves() const { return folder.File("saves"); }
  SaveGame GameWithKeys(int keys) const {
    SaveGame game = save_test::SampleGame();
    game.keys = keys;
    return game;
  }
  SlotStart Load(int slot, SaveGame* game, bool takeBackup = false) {
    return LoadSlot(Saves().c_str(), slot, world, takeBackup, game, message, sizeof message);
  }

  ScopedTempDir folder;
  OpenWorld world;
  char message[320] = {};
};

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

TEST_F(SaveSlotsTest, EachSaveKeepsThePreviousOneAsBackup) {
  SaveGame game;
  EXPECT_EQ(Load(2, &game), SlotStart::NewQuest);
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 2, GameWithKeys(1)));
  EXPECT_FALSE(Exists(Slot(2, ".bak")));
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 2, GameWithKeys(2)));
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 2, GameWithKeys(3)));
  EXPECT_EQ(ReadFileText(Slot(2)), WriteSaveText(GameWithKeys(3)));
  EXPECT_EQ(ReadFileText(Slot(2, ".bak")), WriteSaveText(GameWithKeys(2)));
  EXPECT_EQ(Load(2, &game), SlotStart::Continued);
  EXPECT_EQ(game.keys, 3);
  EXPECT_STREQ(message, "");
}

// A disk that fills in the middle of the write: the file size limit stops
// the write as a full disk would.
TEST_F(SaveSlotsTest, WriteThatCannotFinishLeavesTheOldSave) {
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 1, GameWithKeys(1)));
  const std::string before = ReadFileText(Slot(1));
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit oldLimit;
  getrlimit(RLIMIT_FSIZE, &oldLimit);
  rlimit small = oldLimit;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = WriteSlot(Saves().c_str(), 1, GameWithKeys(2));
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFileText(Slot(1)), before);
  SaveGame game;
  EXPECT_EQ(Load(1, &game), SlotStart::Continued);
  EXPECT_EQ(game.keys, 1);
}

TEST_F(SaveSlotsTest, DamagedSaveIsSetAsideAndTheBackupOfferedUntilTaken) {
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 3, GameWithKeys(1)));
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 3, GameWithKeys(2)));
  std::string damaged = ReadFileText(Slot(3));
  damaged.resize(damaged.size() / 2);
  WriteFileText(Slot(3), damaged);
  SaveGame game;
  EXPECT_EQ(Load(3, &game), SlotStart::BackupOffered);
  EXPECT_TRUE(game == SaveGame()) << "nothing is loaded before the player chose";
  EXPECT_NE(std::strstr(message, "slot3.sav.damaged"), nullptr) << message;
  EXPECT_NE(std::strstr(message, "check word"), nullptr) << message;
  EXPECT_NE(std::strstr(message, "slot3.sav.bak is good"), nullptr) << message;
  // Nothing lost: the damaged bytes are kept aside, the backup stays.
  EXPECT_EQ(ReadFileText(Slot(3, ".damaged")), damaged);
  EXPECT_FALSE(Exists(Slot(3)));
  EXPECT_EQ(ReadFileText(Slot(3, ".bak")), WriteSaveText(GameWithKeys(1)));

  // The next start finds the save gone and offers the backup again, until
  // the player takes it.
  EXPECT_EQ(Load(3, &game), SlotStart::BackupOffered);
  EXPECT_NE(std::strstr(message, "slot 3 is missing"), nullptr) << message;
  EXPECT_EQ(Load(3, &game, true), SlotStart::FromBackup);
  EXPECT_EQ(game.keys, 1);
  EXPECT_NE(std::strstr(message, "Continuing from the backup"), nullptr) << message;
  EXPECT_EQ(ReadFileText(Slot(3, ".damaged")), damaged) << "a save set aside is set aside once";
  // The next save neither overwrites the backup with nothing nor fails.
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 3, GameWithKeys(4)));
  EXPECT_EQ(ReadFileText(Slot(3, ".bak")), WriteSaveText(GameWithKeys(1)));
}

TEST_F(SaveSlotsTest, DamagedSaveWithoutGoodBackupStartsANewQuest) {
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 1, GameWithKeys(1)));
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 1, GameWithKeys(2)));
  WriteFileText(Slot(1), "PRAEL SAVE 1\nrubbish\n");
  WriteFileText(Slot(1, ".bak"), "");
  SaveGame game;
  game.keys = 77;
  EXPECT_EQ(Load(1, &game, true), SlotStart::Damaged);
  EXPECT_TRUE(game == SaveGame());
  EXPECT_NE(std::strstr(message, "new quest"), nullptr) << message;
  EXPECT_TRUE(Exists(Slot(1, ".damaged")));
  EXPECT_TRUE(Exists(Slot(1, ".bak.damaged")));
}

TEST_F(SaveSlotsTest, NewerBuildsSaveIsLeftAlone) {
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 2, GameWithKeys(1)));
  const std::string body = "PRAEL SAVE 7\nwhat version 7 keeps\n";
  char check[32];
  std::snprintf(check, sizeof check, "crc32 %08x\n", Crc32(body.data(), body.size()));
  WriteFileText(Slot(2), body + check);
  SaveGame game;
  EXPECT_EQ(Load(2, &game), SlotStart::TooNew);
  EXPECT_NE(std::strstr(message, "newer build"), nullptr) << message;
  EXPECT_EQ(ReadFileText(Slot(2)), body + check);
  EXPECT_FALSE(Exists(Slot(2, ".damaged")));
}

TEST_F(SaveSlotsTest, SlotListFindsTheNewestAndTheFirstEmptySlot) {
  SlotSummary summaries[kSlotCount];
  ReadSlotSummaries(Saves().c_str(), summaries);
  EXPECT_EQ(NewestSlot(summaries), 0);
  EXPECT_EQ(FirstEmptySlot(summaries), 1);
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 1, GameWithKeys(1)));
  ASSERT_TRUE(WriteSlot(Saves().c_str(), 3, GameWithKeys(3)));
  // Slot 1 saved an hour after slot 3.
  const timeval slot3Time[2] = {{1000000, 0}, {1000000, 0}};
  const timeval slot1Time[2] = {{1003600, 0}, {1003600, 0}};
  ASSERT_EQ(utimes(Slot(3).c_str(), slot3Time), 0);
  ASSERT_EQ(utimes(Slot(1).c_str(), slot1Time), 0);
  ReadSlotSummaries(Saves().c_str(), summaries);
  EXPECT_EQ(NewestSlot(summaries), 1);
  EXPECT_EQ(FirstEmptySlot(summaries), 2);
  EXPECT_EQ(summaries[2].status, SaveStatus::Loaded);
  EXPECT_EQ(summaries[2].game.keys, 3);
  EXPECT_EQ(summaries[1].status, SaveStatus::Missing);
  // A damaged slot is neither the newest nor empty.
  WriteFileText(Slot(2), "damaged");
  ReadSlotSummaries(Saves().c_str(), summaries);
  EXPECT_EQ(summaries[1].status, SaveStatus::Damaged);
  EXPECT_EQ(FirstEmptySlot(summaries), 0);
}
