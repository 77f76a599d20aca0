#include "game/world/hitreport.h"

#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/world/entity.h"
#include "game/world/seenview.h"
#include "orvix/core/logging.h"

namespace {

constexpr uint32_t kLastHeroUid = 1;

}  // namespace

void SendHitReport(NetConnection* net, Entity* target, int direction, int pushDistance) {
  if (net == nullptr || !net->IsConnected()) return;
  // Uids 0 and 1 are the heroes'; anything else that carries one has none
  // of its own, and the peer would apply the report to a hero.
  if (!target->isPlayer && target->GetUID() <= kLastHeroUid) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "SendHitReport: %s has no uid of its own, no report", target->name);
    return;
  }
  NetMessage message(MSG_HIT);
  NetStream& stream = message.stream;
  const Vec2 position = target->GetPosition();
  stream.WriteValue(target->GetUID());
  stream.WriteValue(position.x);
  stream.WriteValue(position.y);
  stream.WriteValue(target->health);
  stream.WriteValue(target->flashTime);
  stream.WriteValue(static_cast<int32_t>(direction));
  stream.WriteValue(static_cast<int32_t>(pushDistance));
  net->Send(message);
}

void LogHitAsSeen(const char* weapon, const SeenView& view, const Entity& target, int frame) {
  // A hero keeps no places: he is judged where he is.
  if (view.lookBackTicks <= 0.0 || target.track.Empty()) return;
  const Vec2 judged = target.PlaceSeen(view.lookBackTicks);
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
      "LogHitAsSeen: %s seeing tick %.3f, %.1f ticks back, hits %u at (%.1f, %.1f) in its frame %d", weapon,
      view.tick, view.lookBackTicks, target.uid, static_cast<double>(judged.x), static_cast<double>(judged.y),
      frame);
}
