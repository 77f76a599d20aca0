// CTestApp: the network tick. Each side sends its own hero's state; the
// server also sends the states of the entities UpdateWorldList chose, each
// record in a message of its own (message 2 with a count of 1), and the next
// broadcast takes the other half of the client's room.
//
// The tick sends on the frames' schedule, 60 times a second: each slot of a
// 60th of a second that begins is one tick, taken by the next frame (see
// FrameSchedule::TakeSlot). Frames paced on the same grid therefore send
// once each, whatever the jitter of their wake-ups; frames that come faster
// send no more often.
//
// Message 0 from the server carries, after the hero's 16 bytes, one entry per
// hero for the boomerang it has in use, its own hero's first:
//   x f32 | y f32 | visible u8, or (-128, -128) and 0 when it has none.
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/world/entitytypes.h"
#include "orvix/platform/platform.h"

namespace {

void WriteBoomerangEntry(NetStream& stream, const Aveth& hero) {
  const Entity* boomerang = hero.GetBoomerangInUse();
  const Vec2 at =
      boomerang != nullptr ? boomerang->position : Vec2(Aveth::kNoBoomerangAt, Aveth::kNoBoomerangAt);
  const uint8_t visible = boomerang != nullptr && boomerang->visible ? 1 : 0;
  stream.WriteValue(at.x);
  stream.WriteValue(at.y);
  stream.WriteValue(visible);
}

}  // namespace

void CTestApp::NetworkTick() {
  if (!sendSchedule.TakeSlot(Orvix::GetMicroseconds())) return;
  SendPlayerState();
  ++m_ticksSent;
  RecordHitHistory();
  if (isServer) SendFullState();
}

void CTestApp::SendPlayerState() {
  if (connection == nullptr || localHero == nullptr) return;
  NetMessage message(MSG_PLAYER_STATE);
  NetStream& stream = message.stream;
  const Vec2 at = localHero->GetPosition();
  stream.WriteValue(at.x);
  stream.WriteValue(at.y);
  stream.WriteValue(static_cast<int32_t>(localHero->GetDirection()));
  stream.WriteValue(localHero->health);
  if (isServer) {
    WriteBoomerangEntry(stream, *localHero);
    if (remoteHero != nullptr) WriteBoomerangEntry(stream, *remoteHero);
    // The places sent this tick are what the last frame's tick pass left:
    // its game time lets the client place them where they belong between
    // the ticks, however unevenly this program's frames came.
    if (remoteHero != nullptr && connection->PeerHas(kFeatureStateTime))
      stream.WriteValue(m_gameSeconds - m_frameSeconds);
  }
  connection->Send(message);
}

// Heroes travel in message 0; the local hero is chosen only so that the
// count says there is something to send.
void CTestApp::SendFullState() {
  if (syncCount == 0 || renderer == nullptr || connection == nullptr) return;
  NetMessage message(MSG_ENTITY_STATE);
  const uint32_t oneRecord = 1;
  for (const Orvix::PtrListNode* node = renderer->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = Orvix::TypedPtrList<Entity>::ValueOf(node);
    if (!entity->syncSelected || entity->dead || entity->isPlayer) continue;
    message.stream.Reset();
    if (message.stream.WriteValue(oneRecord) && WriteStateForPeer(*entity, message.stream, true))
      connection->Send(message);
  }
  syncCount = 0;
  syncParity = !syncParity;
}

bool CTestApp::WriteStateForPeer(Entity& entity, NetStream& stream, bool whole) const {
  const int32_t ownType = entity.typeId;
  if (connection != nullptr) entity.typeId = TypeIdForPeer(ownType, connection->PeerFeatures());
  const bool written = whole ? entity.WriteState(&stream) : entity.Entity::WriteState(&stream);
  entity.typeId = ownType;
  return written;
}
