// CTestApp: a client whose server is gone. It plays on alone in a world of
// its own: the monsters it shows become its own and the rooms it enters fill
// as a server's would. After a lost connection (not after the host ended its
// game on purpose, nor after it said the game is full) it also tries to join
// the same server again every 2 s for 60 s; once back, the server's world
// replaces its own, and its hero keeps what it had.
#include <climits>
#include <vector>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"
#include "orvix/platform/platform.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

constexpr uint32_t kRejoinEveryMs = 2000;
constexpr uint32_t kRejoinForMs = 60000;
// A server that is gone answers a connect at once on a network that works;
// the frame must not wait long on one that does not.
constexpr int kRejoinConnectTimeoutMs = 250;

}  // namespace

void CTestApp::PlayOnAlone() {
  isServer = true;
  if (connection != nullptr) connection->PlayAlone();
  // The world's uids are ours to give now, after every one the server gave.
  for (const Orvix::PtrListNode* node = renderer != nullptr ? renderer->GetEntities().Head() : nullptr;
       node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (entity->isPlayer) continue;
    entity->SetRemote(false);
    if (entity->GetUID() >= static_cast<uint32_t>(nextUid) &&
        entity->GetUID() < static_cast<uint32_t>(INT32_MAX))
      nextUid = static_cast<int32_t>(entity->GetUID()) + 1;
  }
  // Its monsters walk on their own from now on, no longer drawn from states.
  ForgetReplicaTimes();
}

void CTestApp::StartRejoining() {
  const uint32_t now = Orvix::GetTickCount();
  m_rejoinUntilMs = now + kRejoinForMs;
  m_nextRejoinMs = now + kRejoinEveryMs;
  Logger().Log("CTestApp: trying to join %s again every %u s for %u s", serverAddress, kRejoinEveryMs / 1000,
               kRejoinForMs / 1000);
}

bool CTestApp::IsRejoining() const { return m_rejoinUntilMs != 0; }

void CTestApp::StopRejoining() { m_rejoinUntilMs = 0; }

// One attempt every 2 s while the window lasts; a connection that is made
// runs its handshake in the following frames, and the world stays ours
// until it completes.
void CTestApp::UpdateRejoin() {
  if (!IsRejoining() || connection == nullptr || connection->IsConnected()) return;
  const uint32_t now = Orvix::GetTickCount();
  if (static_cast<int32_t>(now - m_rejoinUntilMs) >= 0) {
    StopRejoining();
    Logger().Log("CTestApp: could not join %s again; playing on alone", serverAddress);
    Notify(NoticeList::kShowMs, "Could not reach %s", serverAddress);
    return;
  }
  if (static_cast<int32_t>(now - m_nextRejoinMs) < 0) return;
  m_nextRejoinMs = now + kRejoinEveryMs;
  connection->SetConnectTimeout(kRejoinConnectTimeoutMs);
  if (connection->Connect(serverAddress, false, m_gamePort)) {
    isServer = false;  // as the connection is: a client until the handshake ends either way
    Logger().Log("CTestApp: reached %s again", serverAddress);
    return;
  }
  connection->PlayAlone();
}

// Back in: what this program ran alone gives way to the server's world,
// which the server now sends; the hero stays as it is (netAuthenticated then
// tells the server which room it stands in, for the server to fill).
void CTestApp::RejoinWorld() {
  StopRejoining();
  isServer = false;
  if (renderer != nullptr) {
    std::vector<Entity*> own;
    for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr;
         node = node->next) {
      Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
      if (!entity->isPlayer && entity->ownedByWorld) own.push_back(entity);
    }
    for (Entity* entity : own) {
      if (renderer->RemoveEntity(entity)) RetireEntity(entity);
    }
  }
}
