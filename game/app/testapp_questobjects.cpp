// CTestApp and the quest's objects in play: chests opened with the sword key,
// finds taken and wares bought by touch, barriers that open for the item they
// name. The server decides for both heroes and tells its client of each done
// object with message 18 (once the client has announced it understands it);
// both programs then give the find to their copies of the finder, so each
// copy of a hero owns the same things.
#include <cstdio>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "game/world/questrules.h"
#include "orvix/core/logging.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

// Glyphs of the other player's name in a find line.
constexpr int kShownNameChars = 12;

}  // namespace

void CTestApp::PrepareQuestObjects() {
  if (renderer == nullptr) return;
  renderer->ClearHeroBlocked();
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (QuestRules::BlocksHeroes(objects[i].kind))
      renderer->SetHeroBlocked(QuestRules::MapColumn(objects[i]), QuestRules::MapRow(objects[i]), true);
    if (m_questState.IsDone(i)) ShowQuestObjectDone(i);
  }
}

// What stays of a done object in the world map: an opened barrier shows its
// room's ground (chests, finds and wares are drawn from the state).
void CTestApp::ShowQuestObjectDone(size_t index) {
  const QuestObject& object = quest.Objects()[index];
  if (object.kind == QuestKind::kBarrier && renderer != nullptr)
    renderer->SetMapTile(QuestRules::MapColumn(object), QuestRules::MapRow(object), 0,
                         static_cast<uint8_t>(object.openTile));
}

bool CTestApp::DecidesQuestObjects() const { return isServer && quest.IsLoaded(); }

bool CTestApp::QuestObjectsFromServer() const {
  return !isServer && quest.IsLoaded() && connection != nullptr && connection->IsAuthenticated() &&
         connection->PeerHas(kFeatureQuestObjects);
}

bool CTestApp::UseQuestObject() {
  if (localHero == nullptr || localHero->state != Aveth::STATE_PLAYING || !quest.IsLoaded()) return false;
  const int faced = QuestRules::FacedObject(quest, localHero->GetPosition(), localHero->GetDirection());
  if (faced == QuestRules::kNone) return false;
  const size_t index = static_cast<size_t>(faced);
  const QuestObject& object = quest.Objects()[index];
  if (object.kind == QuestKind::kSign || object.kind == QuestKind::kPerson) {
    m_textBox.Open(object.text);
    return true;
  }
  if (object.kind != QuestKind::kChest || m_questState.IsDone(index)) return false;
  if (DecidesQuestObjects()) {
    FinishQuestObject(index, localHero);
    return true;
  }
  if (!QuestObjectsFromServer()) return false;
  // The server opens it for the hero's copy, which the attack message makes
  // face it there too.
  SendHeroAction(MSG_ATTACK);
  return true;
}

bool CTestApp::OpenChestForPeer() {
  if (!DecidesQuestObjects() || remoteHero == nullptr || remoteHero->state != Aveth::STATE_PLAYING)
    return false;
  const int faced = QuestRules::FacedObject(quest, remoteHero->GetPosition(), remoteHero->GetDirection());
  if (faced == QuestRules::kNone || quest.Objects()[static_cast<size_t>(faced)].kind != QuestKind::kChest ||
      m_questState.IsDone(static_cast<size_t>(faced)))
    return false;
  FinishQuestObject(static_cast<size_t>(faced), remoteHero);
  return true;
}

void CTestApp::UpdateQuestObjects() {
  if (!quest.IsLoaded()) return;
  if (DecidesQuestObjects()) {
    if (connection != nullptr && connection->IsAuthenticated() && !m_questObjectsSent &&
        connection->PeerHas(kFeatureQuestObjects)) {
      for (size_t i = 0; i < m_questState.ObjectCount(); ++i) {
        if (m_questState.IsDone(i)) SendQuestObject(i, kQuestNoFinder);
      }
      m_questObjectsSent = true;
    }
    for (Aveth* hero : {localHero, remoteHero}) {
      if (hero != nullptr && hero->state == Aveth::STATE_PLAYING) TakeQuestObjects(hero);
    }
  }
  TellWarePrice();
}

void CTestApp::TakeQuestObjects(Aveth* hero) {
  const int touched = QuestRules::TouchedObject(quest, m_questState, hero->GetPosition());
  if (touched != QuestRules::kNone) {
    const QuestObject& object = quest.Objects()[static_cast<size_t>(touched)];
    if (object.kind != QuestKind::kWare || hero->currency + hero->currencyPending >= object.price)
      FinishQuestObject(static_cast<size_t>(touched), hero);
  }
  const int faced = QuestRules::FacedObject(quest, hero->GetPosition(), hero->GetDirection());
  if (faced == QuestRules::kNone) return;
  const QuestObject& object = quest.Objects()[static_cast<size_t>(faced)];
  if (object.kind == QuestKind::kBarrier && !m_questState.IsDone(static_cast<size_t>(faced)) &&
      hero->Holds(object.item))
    FinishQuestObject(static_cast<size_t>(faced), hero);
}

// Each program tells its own player, once a touch, what a ware it cannot
// pay for costs.
void CTestApp::TellWarePrice() {
  const int touched = localHero != nullptr
                          ? QuestRules::TouchedObject(quest, m_questState, localHero->GetPosition())
                          : QuestRules::kNone;
  if (touched == m_warePriceTold) return;
  m_warePriceTold = touched;
  if (touched == QuestRules::kNone) return;
  const QuestObject& ware = quest.Objects()[static_cast<size_t>(touched)];
  const int dralms = localHero->currency + localHero->currencyPending;
  if (ware.kind != QuestKind::kWare || dralms >= ware.price) return;
  char what[48];
  QuestRules::DescribeFind(ware.item, ware.count, what, sizeof what);
  Notify(NoticeList::kShowMs, "%s costs %d dralms.", what, ware.price);
  Notify(NoticeList::kShowMs, "You have %d.", dralms);
}

void CTestApp::FinishQuestObject(size_t index, Aveth* hero) {
  m_questState.MarkDone(index);
  ShowQuestObjectDone(index);
  GiveQuestFind(index, hero);
  SendQuestObject(index, static_cast<uint8_t>(hero->GetUID()));
}

void CTestApp::SendQuestObject(size_t index, uint8_t finder) {
  if (connection == nullptr || !connection->IsAuthenticated() || !connection->PeerHas(kFeatureQuestObjects))
    return;
  NetMessage message(MSG_QUEST_OBJECT);
  message.stream.WriteValue(static_cast<uint16_t>(index));
  message.stream.WriteValue(static_cast<uint8_t>(1));
  message.stream.WriteValue(finder);
  connection->Send(message);
}

// Only a server sends it, and only for an object this build's quest has.
void CTestApp::ReceiveQuestObject(NetStream& payload) {
  uint16_t index = 0;
  uint8_t done = 0;
  uint8_t finder = kQuestNoFinder;
  payload.ReadValue(index);
  payload.ReadValue(done);
  if (!payload.ReadValue(finder)) finder = kQuestNoFinder;
  if (index >= m_questState.ObjectCount() || done != 1) {
    Logger().Log("CTestApp::netRecvData: quest object %u (done %u) is not this quest's", index, done);
    return;
  }
  if (m_questState.IsDone(index)) return;
  m_questState.MarkDone(index);
  ShowQuestObjectDone(index);
  if (finder == kQuestNoFinder) return;
  Aveth* hero = FindHero(renderer, finder);
  if (hero != nullptr) GiveQuestFind(index, hero);
}

// The find goes to this program's copy of the hero; a ware is paid for. The
// player is told, and hears it when it happens in the room shown.
void CTestApp::GiveQuestFind(size_t index, Aveth* hero) {
  const QuestObject& object = quest.Objects()[index];
  const bool shown = object.roomX == roomX && object.roomY == roomY;
  const bool ours = hero == localHero;
  if (object.kind == QuestKind::kBarrier) {
    if (shown) PlaySound(kSoundSecret);
    Notify(NoticeList::kShowMs, "The way is open!");
    return;
  }
  if (object.kind == QuestKind::kWare) hero->AddCurrency(-object.price);
  hero->Give(object.item, object.count);
  if (shown) PlaySound(kSoundGetItem);
  char what[48];
  QuestRules::DescribeFind(object.item, object.count, what, sizeof what);
  const char* verb = object.kind == QuestKind::kWare ? "bought" : "found";
  if (ours)
    Notify(NoticeList::kShowMs, "You %s %s!", verb, what);
  else
    Notify(NoticeList::kShowMs, "%.*s %s %s!", kShownNameChars, remoteName, verb, what);
  Logger().Log("CTestApp: hero %u %s %s (quest object %zu)", hero->GetUID(), verb, what, index);
}
