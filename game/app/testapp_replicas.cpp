// CTestApp: replicas drawn a little in the past, and hits judged as the
// client saw them.
//
// A client places the other hero and every monster replica, once a frame
// after the connection's pump, at the display tick of its ReplicaClock
// (game/world/replicaclock.h), from the states of each one's ReplicaTrack.
// What the ticks then do with them (the local hero meeting a monster, a
// pickup) runs on the places drawn.
//
// The server keeps, at every network tick it sends, each monster's place in
// the monster's track. A client's message 7 carries, after the hero's
// position, the peer tick its player saw when he swung (f64), once the server
// has announced kFeatureSwingView; its message 13, after the item, the same
// and how far behind its newest state of the server that tick was (f32),
// once the server has announced kFeatureItemView. The server then judges that
// hero's sword and beam, fire, bombs and arrows against each monster where it
// was that many ticks back, at most half a second, so a client hits what it
// saw and nothing it could not have reached. The boomerang, which the server
// flies and the client draws where the server's states put it, is judged
// only as far back as the client drew the monsters behind those states.
//
// --trace FILE: every frame, one line per drawn replica in the shown room
// (the other hero, the monsters, and their projectiles, which carry no uid
// and are named by their trace number, ProjectileEntity::traceId):
// "t=MS uid=N x=X y=Y", MS the frame's game time in milliseconds.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"

// A replica goes on from where it was drawn: the states read since (the
// host's last, before its goodbye) would move it ahead at once.
void CTestApp::ForgetReplicaTimes() {
  const bool shown = !isServer && m_replicaClock.Started();
  const double tick = m_replicaClock.DisplayTick();
  m_replicaClock.Reset();
  m_ticksSent = 0;
  if (renderer == nullptr) return;
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (shown) entity->ShowReplicaAt(tick);
    entity->track.Clear();
    entity->interpolated = false;
    entity->awaitingState = false;
  }
  if (remoteHero != nullptr) {
    remoteHero->track.Clear();
    remoteHero->interpolated = false;
  }
}

void CTestApp::NotePeerTick() { m_replicaClock.OnPeerTick(m_gameSeconds); }

void CTestApp::AddReplicaState(Entity* replica) {
  if (isServer || replica == nullptr || !m_replicaClock.Started()) return;
  replica->AddReplicaState(m_replicaClock.StateTick(), m_replicaClock.DisplayTick());
}

void CTestApp::ShowReplicas() {
  if (isServer || !m_replicaClock.Started() || renderer == nullptr) return;
  m_replicaClock.Advance(m_gameSeconds, m_frameSeconds);
  const double tick = m_replicaClock.DisplayTick();
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next)
    Orvix::TypedPtrList<Entity>::ValueOf(node)->ShowReplicaAt(tick);
}

void CTestApp::AwaitReplicasOfRoom(int x, int y) {
  if (isServer || renderer == nullptr) return;
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    const Vec2 room = entity->GetRoom();
    if (entity->interpolated && !entity->isPlayer && static_cast<int>(room.x) == x &&
        static_cast<int>(room.y) == y)
      entity->awaitingState = true;
  }
}

void CTestApp::RecordHitHistory() {
  if (!isServer || remoteHero == nullptr || renderer == nullptr) return;
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (entity->hostile && !entity->isPlayer && !entity->dead)
      entity->track.Add(m_ticksSent, entity->GetPosition());
  }
}

void CTestApp::WriteSeenView(uint32_t messageType, NetStream& stream) {
  if (isServer || !m_replicaClock.Started()) return;
  // Told as a count of the server's ticks, which its history is kept by.
  const double seenTick = m_replicaClock.PeerTickAt(m_replicaClock.DisplayTick());
  const char* what = nullptr;
  if (messageType == MSG_ATTACK && connection->PeerHas(kFeatureSwingView)) {
    stream.WriteValue(seenTick);
    what = "swing";
  } else if (messageType == MSG_USE_ITEM && connection->PeerHas(kFeatureItemView)) {
    stream.WriteValue(seenTick);
    stream.WriteValue(static_cast<float>(m_replicaClock.PeerTicks() - seenTick));
    what = "item";
  }
  if (what != nullptr)
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "CTestApp::SendHeroAction: %s at t=%ld seeing tick %.3f", what, std::lround(m_gameSeconds * 1000.0),
        seenTick);
}

void CTestApp::NoteSwingView(NetStream& payload) {
  if (!isServer || remoteHero == nullptr) return;
  double seenTick = NAN;
  payload.PeekValue(seenTick, 2 * sizeof(float));
  remoteHero->attackView = SeenView::OfTick(seenTick, m_ticksSent);
  if (remoteHero->attackView.tick >= 0.0)
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "CTestApp::netRecvData: %s swings seeing tick %.3f, %.1f ticks back", remoteName, seenTick,
        remoteHero->attackView.lookBackTicks);
}

// After the position and the item: the tick seen (f64) and how far behind
// the newest it was (f32).
void CTestApp::NoteItemView(NetStream& payload) {
  if (!isServer || remoteHero == nullptr) return;
  constexpr int kViewAt = 2 * sizeof(float) + sizeof(int32_t);
  double seenTick = NAN;
  float lagTicks = 0.0f;
  payload.PeekValue(seenTick, kViewAt);
  if (!payload.PeekValue(lagTicks, kViewAt + static_cast<int>(sizeof seenTick))) seenTick = NAN;
  remoteHero->itemView = SeenView::OfTick(seenTick, m_ticksSent);
  remoteHero->itemLagTicks = remoteHero->itemView.LagWithin(lagTicks);
  if (remoteHero->itemView.tick < 0.0) return;
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
      "CTestApp::netRecvData: %s uses its item seeing tick %.3f, %.1f ticks back, %.1f behind the newest",
      remoteName, seenTick, remoteHero->itemView.lookBackTicks, remoteHero->itemLagTicks);
}

void CTestApp::WriteTrace() {
  if (m_tracePath == nullptr || renderer == nullptr) return;
  if (m_trace == nullptr) {
    m_trace = std::fopen(m_tracePath, "w");
    if (m_trace == nullptr) {
      Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::WriteTrace: cannot write \"%s\"",
                                                             m_tracePath);
      m_tracePath = nullptr;
      return;
    }
  }
  const long milliseconds = std::lround(m_gameSeconds * 1000.0);
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    uint32_t id = entity->GetUID();
    // Monsters have uids of their own; their shots carry none and are named
    // by their trace number. A projectile of the local hero's is no
    // replica's.
    bool replica = entity == remoteHero ||
                   (entity->hostile && !entity->isPlayer && id >= static_cast<uint32_t>(kFirstSpawnedUid));
    if (const auto* projectile = dynamic_cast<const ProjectileEntity*>(entity)) {
      const Entity* thrower = projectile->Thrower();
      replica = entity->visible && (thrower == nullptr || thrower != localHero);
      id = projectile->traceId;
    }
    // A flashing replica is still drawn, every second frame.
    if (!replica || entity->state == 0 || entity->awaitingState) continue;
    const Vec2 room = entity->GetRoom();
    if (static_cast<int>(room.x) != roomX || static_cast<int>(room.y) != roomY) continue;
    std::fprintf(m_trace, "t=%ld uid=%" PRIu32 " x=%.2f y=%.2f\n", milliseconds, id,
                 static_cast<double>(entity->position.x), static_cast<double>(entity->position.y));
  }
}

void CTestApp::CloseTrace() {
  if (m_trace != nullptr) std::fclose(m_trace);
  m_trace = nullptr;
}
