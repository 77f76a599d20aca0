/*
 * Tests the network set-up dialog that OpenNetSetupDialog builds, driven through simulated clicks,
 * edits and list picks. The dialog reports Launch, Quit and the close box through NetSetupFlags.
 * ReadNetSetupChoice copies its fields into a NetSetupChoice, and ApplyNetSetupChoice hands that
 * choice to an app. Other tests cover the save-slot list built from a saves folder, the rule
 * NewQuestSlot uses to pick a slot, how FormatSlotLine writes each kind of slot, and how
 * ShowFoundGames lists servers found on the network and keeps a selection across refreshes.
 */
#include "game/app/netsetup.h"

#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <string>
#include <vector>

#include "game/app/testapp.h"
#include "orvix/platform/platform.h"
#include "tests/common/temp_dir.h"
#include "tests/game/save/save_fixtures.h"

using Orvix::COrvixDialog;

namespace {

// The set-up dialog as the entry opens it, driven as the player would.
class NetSetupTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dialog = OpenNetSetupDialog(&m_flags);
    ASSERT_NE(m_dialog, nullptr);
    // PumpPlatformEvents returns false once it sees a quit message, so a message left by an
    // earlier test would spoil the later checks.
    Orvix::PumpPlatformEvents();  // no quit message left over from other tests
  }
  void TearDown() override { COrvixDialog::Free(m_dialog); }

  std::string Text(int id) {
    char text[256];
    // Texts longer than the 256-byte buffer come back cut short.
    m_dialog->GetItemText(id, text, sizeof text);
    return text;
  }
  // The server role checks the box, disables the address box and shows the server picture in place
  // of the client one. The client role is the reverse.
  void ExpectRole(bool server) {
    EXPECT_EQ(m_dialog->IsButtonChecked(kNetSetupServerBox), server);
    EXPECT_EQ(m_dialog->IsItemEnabled(kNetSetupAddress), !server);
    EXPECT_EQ(m_dialog->IsItemVisible(kNetSetupClientPicture), !server);
    EXPECT_EQ(m_dialog->IsItemVisible(kNetSetupServerPicture), server);
  }

  ScopedTempDir m_dir;  // an empty saves folder: every slot is empty
  NetSetupFlags m_flags = {};
  COrvixDialog* m_dialog = nullptr;
};

// The dialog over a saves folder with slot 1 saved long ago, slot 3 saved
// lately and slot 2 empty (or damaged).
class NetSetupSlotsTest : public testing::Test {
 protected:
  // Slots 1 and 3 hold the sample game. Slot 3 differs in name, hearts and time, so its line can
  // be told apart.
  void OpenWith(bool slot2Damaged) {
    ASSERT_EQ(mkdir("saves", 0700), 0);
    SaveGame older = save_test::SampleGame();
    SaveGame newer = save_test::SampleGame();
    std::strcpy(newer.playerName, "Bo");
    newer.maxHealth = 1.0f;
    newer.health = 1.0f;
    // 3725.9 seconds shows as 1:02:05: 3725 seconds is 1 hour, 2 minutes and 5 seconds, and the
    // fraction is dropped.
    newer.questSeconds = 3725.9f;
    ASSERT_TRUE(WriteSlot("saves", 1, older));
    ASSERT_TRUE(WriteSlot("saves", 3, newer));
    // The dialog lists this file as a damaged save, not as an empty slot.
    if (slot2Damaged) WriteFileText("saves/slot2.sav", "PRAEL SAVE 1\ncrc32 00000000\n");
    const timeval longAgo[2] = {{1000000, 0}, {1000000, 0}};
    // Slot 1's access and modification times are set far in the past, so slot 3 counts as the
    // newest save.
    ASSERT_EQ(utimes("saves/slot1.sav", longAgo), 0);
    m_dialog = OpenNetSetupDialog(&m_flags);
    ASSERT_NE(m_dialog, nullptr);
  }
  void TearDown() override { COrvixDialog::Free(m_dialog); }

  ScopedTempDir m_dir;
  NetSetupFlags m_flags = {};
  COrvixDialog* m_dialog = nullptr;
};

// A found game at 192.168.1.lastByte, port 3203. snprintf cuts the name to fit the game's name
// field.
FoundGame Found(const char* name, uint8_t lastByte, bool slotFree) {
  FoundGame found;
  std::snprintf(found.game.name, sizeof found.game.name, "%s", name);
  found.game.port = 3203;
  found.game.slotFree = slotFree;
  found.address.address[0] = 192;
  found.address.address[1] = 168;
  found.address.address[2] = 1;
  found.address.address[3] = lastByte;
  return found;
}

}  // namespace

TEST_F(NetSetupTest, OpensShownAsAClientOfTheLocalMachine) {
  EXPECT_TRUE(m_dialog->IsVisible());
  EXPECT_STREQ(m_dialog->GetTemplate()->caption, "Prael Network Setup");
  // The address starts as the local machine, the name starts empty and the role is client.
  EXPECT_EQ(Text(kNetSetupAddress), "127.0.0.1");
  EXPECT_EQ(Text(kNetSetupName), "");
  ExpectRole(false);
  EXPECT_FALSE(m_flags.setupFinished);
  EXPECT_FALSE(m_flags.quitRequested);
}

TEST_F(NetSetupTest, TheServerBoxTogglesTheAddressAndTheHeroPicture) {
  m_dialog->UserClicked(kNetSetupServerBox);
  ExpectRole(true);
  m_dialog->UserEditedText(kNetSetupAddress, "10.0.0.1");
  // A disabled box ignores typing, so the address keeps its default.
  EXPECT_EQ(Text(kNetSetupAddress), "127.0.0.1") << "a disabled address box takes no typing";
  m_dialog->UserClicked(kNetSetupServerBox);
  ExpectRole(false);
  EXPECT_FALSE(m_flags.setupFinished);
}

TEST_F(NetSetupTest, LaunchHidesTheDialogAndFinishesTheSetup) {
  // IDOK is Launch. It hides the dialog and finishes the setup without quitting or posting a quit
  // message.
  m_dialog->UserClicked(Orvix::IDOK);
  EXPECT_FALSE(m_dialog->IsVisible());
  EXPECT_TRUE(m_flags.setupFinished);
  EXPECT_FALSE(m_flags.quitRequested);
  EXPECT_TRUE(Orvix::PumpPlatformEvents()) << "no quit message";
}

TEST_F(NetSetupTest, QuitEndsTheDialogAndIsTheOneCommandAnsweredTrue) {
  // WM_COMMAND answers 0 for the server box and for an unknown id. Only IDCANCEL answers 1, ends
  // the dialog with IDCANCEL as its result and sets both flags.
  EXPECT_EQ(m_dialog->SendDialogMessage(Orvix::WM_COMMAND, kNetSetupServerBox, 0), 0);
  EXPECT_EQ(m_dialog->SendDialogMessage(Orvix::WM_COMMAND, 4711, 0), 0);
  EXPECT_EQ(m_dialog->SendDialogMessage(Orvix::WM_COMMAND, Orvix::IDCANCEL, 0), 1);
  EXPECT_TRUE(m_dialog->IsEnded());
  EXPECT_EQ(m_dialog->GetResult(), Orvix::IDCANCEL);
  EXPECT_TRUE(m_flags.setupFinished);
  EXPECT_TRUE(m_flags.quitRequested);
}

TEST_F(NetSetupTest, TheCloseBoxQuitsAndPostsAQuitMessage) {
  // Unlike Quit, the close box also posts a quit message, which the next pump consumes and reports
  // as false.
  m_dialog->UserPressedCloseBox();
  EXPECT_TRUE(m_dialog->IsEnded());
  EXPECT_TRUE(m_flags.setupFinished);
  EXPECT_TRUE(m_flags.quitRequested);
  EXPECT_FALSE(Orvix::PumpPlatformEvents()) << "the quit message was posted";
}

TEST_F(NetSetupTest, ReadingCutsTheTextsToTheirFields) {
  struct Case {
    bool server;
    std::string name, address;
    std::string expectedName, expectedAddress;
  };
  const std::string longName(70, 'n');
  const std::string longAddress = "012345678901234567890123456789";
  // A 70-character name is cut to 63 characters and a 30-character address to 23, whichever role
  // is checked.
  const Case cases[] = {
      {false, "", "127.0.0.1", "", "127.0.0.1"},
      {false, longName, longAddress, longName.substr(0, 63), longAddress.substr(0, 23)},
      {true, "Aveth", "192.168.1.2", "Aveth", "192.168.1.2"},
  };
  for (const Case& c : cases) {
    m_dialog->CheckButton(kNetSetupServerBox, c.server);
    m_dialog->SetItemText(kNetSetupName, c.name.c_str());
    m_dialog->SetItemText(kNetSetupAddress, c.address.c_str());
    NetSetupChoice choice;
    ReadNetSetupChoice(m_dialog, &choice);
    EXPECT_EQ(choice.isServer, c.server);
    EXPECT_EQ(choice.playerName, c.expectedName);
    EXPECT_EQ(choice.serverAddress, c.expectedAddress) << "the address is read even for a server";
  }
}

TEST(NetSetup, AServerIsNeverHandedTheAddress) {
  // Fields in order: server flag, address, name, then slot 0 and two false flags.
  NetSetupChoice server = {true, "10.1.2.3", "Host", 0, false, false};
  CTestApp serverApp;
  ApplyNetSetupChoice(&serverApp, server);
  EXPECT_TRUE(serverApp.IsServer());
  // The address in a server's choice is dropped. A client gets it unchanged.
  EXPECT_STREQ(serverApp.GetServerAddress(), "");
  EXPECT_STREQ(serverApp.GetPlayerName(), "Host");

  NetSetupChoice client = {false, "10.1.2.3", "Guest", 0, false, false};
  CTestApp clientApp;
  ApplyNetSetupChoice(&clientApp, client);
  EXPECT_FALSE(clientApp.IsServer());
  EXPECT_STREQ(clientApp.GetServerAddress(), "10.1.2.3");
  EXPECT_STREQ(clientApp.GetPlayerName(), "Guest");
}

TEST(NetSetup, HeroPicturesComeFromTheirDataFiles) {
  ScopedTempDir dir;
  // A 32 by 32, 24-bit bitmap is written under the server hero's file name. No client bitmap is
  // written, so only the server picture gets an image.
  SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 32, 32, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(SDL_SaveBMP(surface, kServerHeroBitmap), 0);
  SDL_FreeSurface(surface);
  NetSetupFlags flags = {};
  COrvixDialog* dialog = OpenNetSetupDialog(&flags);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->HasItemImage(kNetSetupServerPicture));
  EXPECT_FALSE(dialog->HasItemImage(kNetSetupClientPicture)) << "its file is missing";
  COrvixDialog::Free(dialog);
}

TEST_F(NetSetupTest, WithoutSavesTheFirstSlotIsPickedAndContinueIsOff) {
  char lines[256];
  m_dialog->GetItemText(kNetSetupSlotList, lines, sizeof lines);
  EXPECT_STREQ(lines, "1  (empty)\n2  (empty)\n3  (empty)");
  EXPECT_EQ(m_dialog->GetListSelection(kNetSetupSlotList), 0);
  EXPECT_FALSE(m_dialog->IsItemEnabled(kNetSetupContinue));
  // Continue is disabled, and sending its command anyway returns 0 and does not finish the setup.
  EXPECT_EQ(m_dialog->SendDialogMessage(Orvix::WM_COMMAND, kNetSetupContinue, 0), 0);
  EXPECT_FALSE(m_flags.setupFinished) << "there is no save to continue";
  m_dialog->UserClicked(Orvix::IDOK);
  NetSetupChoice choice;
  ReadNetSetupChoice(m_dialog, &choice);
  // Launch then reads slot 1 as it is, not as a new quest.
  EXPECT_EQ(choice.slot, 1);
  EXPECT_FALSE(choice.newQuest);
}

TEST_F(NetSetupSlotsTest, TheListShowsEachSlotAndPicksTheNewestSave) {
  OpenWith(true);
  char lines[256];
  m_dialog->GetItemText(kNetSetupSlotList, lines, sizeof lines);
  // Each line shows the slot number, then the name cut or padded to twelve characters, the hearts
  // and the quest time. One heart is written without the s.
  EXPECT_STREQ(lines,
               "1  Anna of the   5 hearts 0:12:34\n"
               "2  (damaged save)\n"
               "3  Bo            1 heart  1:02:05");
  EXPECT_EQ(m_dialog->GetListSelection(kNetSetupSlotList), 2);
  EXPECT_TRUE(m_dialog->IsItemEnabled(kNetSetupContinue));
}

TEST_F(NetSetupSlotsTest, EachButtonStartsItsSlot) {
  struct Case {
    int picked;  // the list's line, -1 for none
    int button;
    int slot;
    bool newQuest;
  };
  // Continue always takes the newest save (slot 3). Launch takes the picked line plus one, or 0
  // when no line is picked. New Quest takes the picked slot if it is empty, and otherwise the
  // empty slot 2.
  const Case cases[] = {
      {-1, kNetSetupContinue, 3, false},  // the newest, whichever is picked
      {0, kNetSetupContinue, 3, false},   //
      {0, Orvix::IDOK, 1, false},         // the picked slot as it is
      {1, Orvix::IDOK, 2, false},         //
      {-1, Orvix::IDOK, 0, false},        // none picked: nothing kept
      {1, kNetSetupNewQuest, 2, true},    // the picked slot, empty
      {0, kNetSetupNewQuest, 2, true},    // the picked slot holds a save: the empty one
      {-1, kNetSetupNewQuest, 2, true},
  };
  OpenWith(false);
  for (const Case& c : cases) {
    // Each button hides the dialog and sets the flag, so both are reset before the next case.
    m_flags.setupFinished = false;
    m_dialog->Show(true);
    m_dialog->SetListSelection(kNetSetupSlotList, c.picked);
    m_dialog->UserClicked(c.button);
    EXPECT_TRUE(m_flags.setupFinished);
    EXPECT_FALSE(m_dialog->IsVisible());
    NetSetupChoice choice;
    ReadNetSetupChoice(m_dialog, &choice);
    EXPECT_EQ(choice.slot, c.slot) << "picked " << c.picked << ", button " << c.button;
    EXPECT_EQ(choice.newQuest, c.newQuest) << "picked " << c.picked << ", button " << c.button;
  }
}

// Slots are numbered from 1, and 0 means none chosen. An empty chosen slot is kept. Otherwise the
// first empty slot is taken, and a damaged slot does not count as empty. With no empty slot, the
// chosen slot is kept, or slot 1 if none was chosen.
TEST(SetupSlots, ANewQuestNeverTakesASavedSlotWhileOneIsEmpty) {
  struct Case {
    SaveStatus status[kSlotCount];
    int chosen;
    int expected;
  };
  constexpr SaveStatus kSaved = SaveStatus::Loaded;
  constexpr SaveStatus kEmpty = SaveStatus::Missing;
  constexpr SaveStatus kBad = SaveStatus::Damaged;
  const Case cases[] = {
      {{kSaved, kEmpty, kEmpty}, 3, 3}, {{kSaved, kEmpty, kEmpty}, 1, 2}, {{kSaved, kBad, kEmpty}, 2, 3},
      {{kSaved, kSaved, kSaved}, 2, 2}, {{kSaved, kSaved, kSaved}, 0, 1}, {{kBad, kSaved, kSaved}, 0, 1},
      {{kEmpty, kEmpty, kEmpty}, 0, 1},
  };
  for (const Case& c : cases) {
    SetupSlots slots;
    std::copy(std::begin(c.status), std::end(c.status), slots.status);
    EXPECT_EQ(NewQuestSlot(slots, c.chosen), c.expected) << "chosen " << c.chosen;
  }
}

TEST(SetupSlots, EachKindOfSlotHasItsLine) {
  SlotSummary saved;
  saved.status = SaveStatus::Loaded;
  saved.game = save_test::SampleGame();
  // 108059.9 seconds is 30 hours, 0 minutes and 59 seconds. Hours run past 24 and the fraction is
  // dropped.
  saved.game.questSeconds = 36000.0f * 3 + 59.9f;
  SlotSummary nameless = saved;
  nameless.game.playerName[0] = '\0';
  SlotSummary missing, damaged, tooNew;
  missing.status = SaveStatus::Missing;
  damaged.status = SaveStatus::Damaged;
  tooNew.status = SaveStatus::TooNew;
  struct Case {
    const SlotSummary* summary;
    const char* line;
  };
  const Case cases[] = {
      {&saved, "2  Anna of the   5 hearts 30:00:59"},
      {&nameless, "2  (no name)     5 hearts 30:00:59"},
      {&missing, "2  (empty)"},
      {&damaged, "2  (damaged save)"},
      {&tooNew, "2  (saved by a newer Prael)"},
  };
  for (const Case& c : cases) {
    char line[80];
    FormatSlotLine(2, *c.summary, line, sizeof line);
    EXPECT_STREQ(line, c.line);
  }
}

TEST_F(NetSetupTest, PickingAFoundGameMakesItTheServerToJoin) {
  m_dialog->UserClicked(kNetSetupServerBox);
  ShowFoundGames(m_dialog, {Found("Hostina", 5, true), Found("Lune the Far Wanderer", 9, false)});
  char lines[256];
  m_dialog->GetItemText(kNetSetupGameList, lines, sizeof lines);
  // Names are cut to twelve characters and followed by address:port and whether a player slot is
  // free.
  EXPECT_STREQ(lines,
               "Hostina      192.168.1.5:3203 free\n"
               "Lune the Far 192.168.1.9:3203 full");
  // Picking a game fills in its address and puts the dialog back in the client role.
  m_dialog->UserSelected(kNetSetupGameList, 1);
  EXPECT_EQ(Text(kNetSetupAddress), "192.168.1.9");
  ExpectRole(false);
  EXPECT_FALSE(m_flags.setupFinished) << "picking a game does not launch";

  // A refresh keeps the picked game selected where it moved, and drops the
  // selection when it is gone; the address stays as filled in.
  ShowFoundGames(m_dialog, {Found("Other", 7, true), Found("Lune", 9, true), Found("Hostina", 5, true)});
  EXPECT_EQ(m_dialog->GetListSelection(kNetSetupGameList), 1);
  ShowFoundGames(m_dialog, {Found("Hostina", 5, true)});
  EXPECT_EQ(m_dialog->GetListSelection(kNetSetupGameList), -1);
  ShowFoundGames(m_dialog, {});
  EXPECT_EQ(m_dialog->GetListLineCount(kNetSetupGameList), 0);
  EXPECT_EQ(Text(kNetSetupAddress), "192.168.1.9");
}

TEST_F(NetSetupTest, TheFoundGamesListStopsAtItsLength) {
  std::vector<FoundGame> many;
  for (int i = 0; i < SetupGames::kMostShown + 5; ++i)
    many.push_back(Found("Game", static_cast<uint8_t>(i), true));
  ShowFoundGames(m_dialog, many);
  EXPECT_EQ(m_dialog->GetListLineCount(kNetSetupGameList), SetupGames::kMostShown);
  m_dialog->UserSelected(kNetSetupGameList, SetupGames::kMostShown - 1);
  // The last shown line is the game built with i = kMostShown - 1. Its address ending in .11 holds
  // only when kMostShown is 12.
  EXPECT_EQ(Text(kNetSetupAddress), "192.168.1.11");
}
