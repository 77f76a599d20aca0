// CTestApp and the quest slot: the slot's save taken into the world and the
// local hero at start, written back on room changes, finds and at exit, and
// the opened doors a joining client learns of.
#include <cstdio>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "orvix/core/logging.h"
#include "orvix/platform/platform.h"

namespace {

// Long enough to read two rows of text.
constexpr uint32_t kQuestNoticeMs = 10000;

}  // namespace

bool CTestApp::StartQuest() {
  char message[320];
  m_questState.Reset(quest.Objects().size());
  const int slot = m_quest.GetSlot();
  SlotStart start =
      m_quest.Start(renderer, localHero, &m_questState, isServer, playerName, message, sizeof message);
  if (start == SlotStart::BackupOffered) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::StartQuest: %s", message);
    if (Orvix::IsHeadless()) {
      // Nobody to ask: the game stops and says how to start it either way.
      char text[512];
      std::snprintf(
          text, sizeof text,
          "%s Start the game with --slot %d --backup to continue from the backup, or with --slot %d "
          "--new for a new quest.",
          message, slot, slot);
      return FailStartWith(text);
    }
    start = AnswerBackupOffer(slot, message, sizeof message);
    if (start == SlotStart::BackupOffered) {
      // The player quit: the game ends as a closed window ends it.
      Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
          "CTestApp::StartQuest: the player quit; the slot's files stay as they are");
      return false;
    }
  }
  if (start == SlotStart::TooNew) return FailStart(message);
  PrepareQuestObjects();
  BuildHudMap();
  if (message[0] != '\0') TellQuestStart(start, message);
  // The opening words begin a new quest; a scripted game starts straight in.
  const bool continued = start == SlotStart::Continued || start == SlotStart::FromBackup;
  if (!continued && !m_scripted) m_textBox.Open(quest.Opening());
  if (!continued) return true;
  // The view jumps to where the hero continues, and that room fills as if
  // the hero had walked in.
  OnGameEvent(1, 0);
  if (isServer) PopulateRoom(roomX, roomY, false);
  return true;
}

SlotStart CTestApp::AnswerBackupOffer(int slot, char* message, size_t messageSize) {
  const char* const choices[] = {"Continue from the backup", "New quest", "Quit"};
  const int answer = Orvix::ChoiceBoxA(nullptr, message, "Damaged save", Orvix::MB_ICONERROR, choices, 3);
  if (answer != 0 && answer != 1) return SlotStart::BackupOffered;
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::StartQuest: the player chose: %s",
                                                         choices[answer]);
  m_quest.Choose(m_quest.GetFolder(), slot, answer == 1, answer == 0);
  m_questState.Reset(quest.Objects().size());
  return m_quest.Start(renderer, localHero, &m_questState, isServer, playerName, message, messageSize);
}

// The whole reason goes to the log; the screen, in the game's font, gets
// what the player needs to know.
void CTestApp::TellQuestStart(SlotStart start, const char* message) {
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::StartQuest: %s", message);
  // One notice a row: a row holds 32 glyphs.
  if (start == SlotStart::FromBackup || start == SlotStart::Damaged) {
    Notify(kQuestNoticeMs, "Save %d was damaged: set aside.", m_quest.GetSlot());
    Notify(kQuestNoticeMs,
           start == SlotStart::FromBackup ? "Playing on from its backup." : "No good backup: a new quest.");
  } else {
    Notify(kQuestNoticeMs, "This quest cannot be saved.");
    Notify(kQuestNoticeMs, "log.txt tells why.");
  }
}

void CTestApp::SaveQuest(const char* why) {
  if (localHero != nullptr) m_quest.Save(*localHero, isServer, why);
}

// The client's world map has every door as it was first made; the server
// opens for it, with the message a door opened in play sends, each door
// opened before it came.
void CTestApp::SendOpenedDoors() {
  if (connection == nullptr) return;
  for (const SavedDoor& door : m_quest.OpenedDoors()) {
    NetMessage message(MSG_DOOR);
    message.stream.WriteValue(static_cast<int32_t>(door.side));
    message.stream.WriteValue(static_cast<float>(door.roomColumn));
    message.stream.WriteValue(static_cast<float>(door.roomRow));
    connection->Send(message);
  }
}
