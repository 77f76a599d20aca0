// CTestApp and the quest's end: guardians beaten, the prizes that appear in
// cleared rooms, the monsters beaten and the heroes' falls that the ending
// counts, the last entrance a hero passed, and what a fall costs its player.
//
// The server decides: it marks a guardian's quest object done when the
// guardian dies, counts the monsters that die in its world and the falls of
// both heroes, and shows a room's prizes once no monster of the room is left.
// It watches a room from when it populates it until both heroes have left it
// (the room is then culled, and watched again when populated again). A client
// that has announced kFeatureGuardian hears of each prize that appears, and
// of those that appeared before it came, with message 19:
//   u8 what = 1 (a prize appeared) | u16 quest object index
// (and what = 2, the ending: testapp_ending.cpp).
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "game/world/entitytypes.h"
#include "orvix/core/logging.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

constexpr uint8_t kQuestEndPrizeShown = 1;
constexpr uint8_t kQuestEndEnding = 2;  // testapp_ending.cpp
// Long enough to read both rows.
constexpr uint32_t kFallNoticeMs = 6000;

bool InRoom(Entity* entity, int roomColumn, int roomRow) {
  const Vec2 room = Entity::RoomOfPoint(entity->GetPosition());
  return static_cast<int>(room.x) == roomColumn && static_cast<int>(room.y) == roomRow;
}

}  // namespace

void CTestApp::HearHeroEvent(int code, int argument) {
  if (code == Aveth::kGameEventFell) {
    // Every fall of either hero is seen by the server's copy of that hero.
    if (isServer) ++m_questState.deaths;
    return;
  }
  Notify(kFallNoticeMs, "You fell: back at the entrance.");
  if (argument > 0) Notify(kFallNoticeMs, "It cost you %d dralms.", argument);
}

void CTestApp::NoteEntityEnded(const Entity& entity) {
  if (!isServer || !entity.dead || !entity.hostile || entity.uid < static_cast<uint32_t>(kFirstSpawnedUid))
    return;
  ++m_questState.monstersBeaten;
  if (entity.typeId != TYPE_GUARDIAN) return;
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].kind != QuestKind::kGuardian || objects[i].roomX != static_cast<int>(entity.room.x) ||
        objects[i].roomY != static_cast<int>(entity.room.y))
      continue;
    m_questState.MarkDone(i);
    // The client's quest hears of it as of any object done.
    SendQuestObject(i, kQuestNoFinder);
    Logger().Log("CTestApp: the guardian of room (%d, %d) is beaten", objects[i].roomX, objects[i].roomY);
  }
}

// A scroll into a cave or a dungeon from elsewhere passes its entrance.
void CTestApp::NoteRoomEntered(int fromArea) {
  const int area = quest.AreaOf(roomX, roomY);
  if (localHero != nullptr && area != QuestBook::kAreaOverworld && area != fromArea)
    localHero->PassEntrance(false);
}

bool CTestApp::HasHiddenPrize(int roomColumn, int roomRow) const {
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].kind == QuestKind::kPrize && objects[i].roomX == roomColumn &&
        objects[i].roomY == roomRow && !m_questState.IsShown(i) && !m_questState.IsDone(i))
      return true;
  }
  return false;
}

void CTestApp::WatchPrizes(int roomColumn, int roomRow) {
  if (!HasHiddenPrize(roomColumn, roomRow)) return;
  for (const PrizeRoom& watched : m_prizeRooms)
    if (watched.column == roomColumn && watched.row == roomRow) return;
  m_prizeRooms.push_back({roomColumn, roomRow});
}

bool CTestApp::MonsterLeftIn(int roomColumn, int roomRow) const {
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (entity->hostile && !entity->dead && entity->uid >= static_cast<uint32_t>(kFirstSpawnedUid) &&
        InRoom(entity, roomColumn, roomRow))
      return true;
  }
  return false;
}

void CTestApp::UpdatePrizes() {
  if (!isServer || renderer == nullptr) return;
  for (size_t i = 0; i < m_prizeRooms.size();) {
    const PrizeRoom room = m_prizeRooms[i];
    const bool heroThere = (localHero != nullptr && InRoom(localHero, room.column, room.row)) ||
                           (remoteHero != nullptr && InRoom(remoteHero, room.column, room.row));
    if (heroThere && MonsterLeftIn(room.column, room.row)) {
      ++i;
      continue;
    }
    if (heroThere) ShowPrizes(room.column, room.row);
    m_prizeRooms.erase(m_prizeRooms.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (connection == nullptr || !connection->IsAuthenticated() || m_shownPrizesSent ||
      !connection->PeerHas(kFeatureGuardian))
    return;
  for (size_t i = 0; i < m_questState.ObjectCount(); ++i)
    if (m_questState.IsShown(i) && !m_questState.IsDone(i)) SendPrizeShown(i);
  m_shownPrizesSent = true;
}

void CTestApp::ShowPrizes(int roomColumn, int roomRow) {
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].kind != QuestKind::kPrize || objects[i].roomX != roomColumn ||
        objects[i].roomY != roomRow || m_questState.IsShown(i) || m_questState.IsDone(i))
      continue;
    ShowPrize(i);
    if (m_shownPrizesSent) SendPrizeShown(i);
  }
}

void CTestApp::ShowPrize(size_t index) {
  m_questState.MarkShown(index);
  const QuestObject& prize = quest.Objects()[index];
  Logger().Log("CTestApp: the prize of room (%d, %d), %s, appears", prize.roomX, prize.roomY,
               QuestBook::ItemName(prize.item));
  if (prize.roomX == roomX && prize.roomY == roomY) PlaySound(kSoundSecret);
}

void CTestApp::SendPrizeShown(size_t index) {
  if (connection == nullptr || !connection->IsAuthenticated() || !connection->PeerHas(kFeatureGuardian))
    return;
  NetMessage message(MSG_QUEST_END);
  message.stream.WriteValue(kQuestEndPrizeShown);
  message.stream.WriteValue(static_cast<uint16_t>(index));
  connection->Send(message);
}

// Only a server sends it, and only of a prize this build's quest has.
void CTestApp::ReceiveQuestEnd(NetStream& payload) {
  uint8_t what = 0;
  uint16_t index = 0;
  payload.ReadValue(what);
  if (what == kQuestEndEnding) {
    ReceiveEnding(payload);
    return;
  }
  if (what != kQuestEndPrizeShown || isServer) {
    Logger().Log("CTestApp::netRecvData: quest end message %u ignored", what);
    return;
  }
  if (!payload.ReadValue(index) || index >= quest.Objects().size() ||
      quest.Objects()[index].kind != QuestKind::kPrize) {
    Logger().Log("CTestApp::netRecvData: prize %u is not this quest's", index);
    return;
  }
  if (!m_questState.IsShown(index)) ShowPrize(index);
}
