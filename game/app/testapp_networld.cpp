// CTestApp::UpdateWorldList: the upkeep of the world list after the frame's
// input and scrolling. The server culls what stands in rooms no hero is in
// (a room is populated again when a hero enters it) and chooses which
// entities of the client's room to broadcast: half of them, by the parity of
// their uid; the parity turns with every broadcast sent, so each is sent in
// every second one. (The parity of an entity's place in the list would move
// whenever a rock or a spark came or went before it, and could keep one
// monster out of broadcast after broadcast.)
// A client only drops the replicas that have ended.
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"

void CTestApp::CullEntity(Entity* entity) {
  renderer->RemoveEntity(entity);
  // Effects and projectiles are made on each side on its own; a dead entity
  // has already been announced with message 8.
  if (!entity->transient && !entity->dead && connection != nullptr && connection->IsAuthenticated()) {
    NetMessage message(MSG_CULL, sizeof(uint32_t));
    message.stream.WriteValue(entity->GetUID());
    connection->Send(message);
  }
  RetireEntity(entity);
}

// Walked by node, the next one taken before an entity may leave the list.
void CTestApp::UpdateWorldList() {
  syncCount = 0;
  if (renderer == nullptr) return;
  if (!isServer) {
    for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr;) {
      Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
      node = node->next;
      if (entity->removed && !entity->isPlayer) {
        renderer->RemoveEntity(entity);
        RetireEntity(entity);
      }
    }
    return;
  }

  const bool haveLocalRoom = localHero != nullptr;
  const Vec2 localRoom = haveLocalRoom ? ViewRoomOf(localHero->GetPosition()) : Vec2();
  const bool haveClientRoom = remoteHero != nullptr;
  const Vec2 clientRoom = haveClientRoom ? ViewRoomOf(remoteHero->GetPosition()) : Vec2();
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr;) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    node = node->next;
    entity->syncSelected = false;
    if (entity == localHero) {
      entity->syncSelected = true;
      ++syncCount;
      continue;
    }
    // An entity that has ended leaves the world here even when its state
    // stays above 0 (a spark that has played out), so that none stays ticking
    // unseen for the rest of the game.
    if (entity->removed && !entity->isPlayer) {
      CullEntity(entity);
      continue;
    }
    if (entity == remoteHero || entity->dead) continue;
    const Vec2 room = entity->GetRoom();
    if (!haveClientRoom || room != clientRoom) {
      const bool inLocalRoom = haveLocalRoom && room == localRoom;
      if (!entity->transient && !entity->isPlayer && !inLocalRoom) {
        CullEntity(entity);
        continue;
      }
    } else if ((entity->GetUID() % 2 == 1) != syncParity) {
      entity->syncSelected = true;
      ++syncCount;
    }
  }
}
