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
// has announced kFeatureSwingView. The server then judges that
// hero's sword against each monster where it was that many ticks back, at
// most half a second, so a client hits what it saw and nothing it could not
// have reached.
//
// --trace FILE: every frame, one line per drawn replica (the other hero and
// the monsters; projectiles are left out, since they carry no uid of their
// own to tell them apart) in the shown room: "t=MS uid=N x=X y=Y", MS
// the frame's game time in milliseconds.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"

namespace {

// The farthest back a client's swing is judged: more than any display delay
// plus the delay of a playable link.
constexpr double kMaxLookBackTicks = 30.0;

}  // namespace

void CTestApp::ForgetReplicaTimes() {
  m_replicaClock.Reset();
  m_ticksSent = 0;
  if (renderer == nullptr) return;
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    entity->track.Clear();
    entity->interpolated = false;
  }
  if (remoteHero != nullptr) {
    remoteHero->track.Clear();
    remoteHero->interpolated = false;
  }
}

void CTestApp::NotePeerTick() { m_replicaClock.OnPeerTick(m_gameSeconds); }

void CTestApp::AddReplicaState(Entity* replica) {
  if (isServer || replica == nullptr || !m_replicaClock.Started()) return;
  replica->track.Add(m_replicaClock.PeerTicks(), replica->GetPosition());
  replica->interpolated = true;
}

void CTestApp::ShowReplicas() {
  if (isServer || !m_replicaClock.Started() || renderer == nullptr) return;
  m_replicaClock.Advance(m_gameSeconds, m_frameSeconds);
  const double tick = m_replicaClock.DisplayTick();
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (entity->interpolated && !entity->track.Empty()) entity->SetPosition(entity->track.At(tick));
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

void CTestApp::NoteSwingView(NetStream& payload) {
  if (!isServer || remoteHero == nullptr) return;
  double seenTick = 0.0;
  double lookBack = 0.0;
  if (payload.PeekValue(seenTick, 2 * sizeof(float)) && std::isfinite(seenTick)) {
    lookBack = std::fmin(std::fmax(m_ticksSent - seenTick, 0.0), kMaxLookBackTicks);
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "CTestApp::netRecvData: %s swings seeing tick %.3f, %.1f ticks back", remoteName, seenTick, lookBack);
  }
  remoteHero->swingLookBackTicks = lookBack;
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
    // Monsters have uids of their own; their shots carry none.
    const bool replica =
        entity == remoteHero ||
        (entity->hostile && !entity->isPlayer && entity->GetUID() >= static_cast<uint32_t>(kFirstSpawnedUid));
    // A flashing replica is still drawn, every second frame.
    if (!replica || entity->state == 0) continue;
    const Vec2 room = entity->GetRoom();
    if (static_cast<int>(room.x) != roomX || static_cast<int>(room.y) != roomY) continue;
    std::fprintf(m_trace, "t=%ld uid=%" PRIu32 " x=%.2f y=%.2f\n", milliseconds, entity->GetUID(),
                 static_cast<double>(entity->position.x), static_cast<double>(entity->position.y));
  }
}

void CTestApp::CloseTrace() {
  if (m_trace != nullptr) std::fclose(m_trace);
  m_trace = nullptr;
}
