// CTestApp: the HUD's map panel (the large box at the top left). It shows the
// overworld, or the dungeon the local hero is in: the rooms seen by either
// hero, and the room of each hero in the colour it is drawn in (the server's
// green tunic, the client's blue hair).
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/render/worldrooms.h"
#include "game/world/roomsseenmessage.h"
#include "orvix/core/logging.h"

namespace {

// The panel's inside on the HUD image.
constexpr int kPanelX = 17, kPanelY = 23, kPanelWidth = 148, kPanelHeight = 90;

struct Colour {
  uint8_t r, g, b;
};
constexpr Colour kPanel{56, 48, 68};             // the panel's own deep shadow
constexpr Colour kUnseenRoom{64, 60, 76};        // dungeon mid: a faint cell
constexpr Colour kOverworldRoom{220, 196, 132};  // ground
constexpr Colour kDungeonRoom{168, 168, 184};    // light stone
constexpr Colour kServerHero{80, 172, 64};       // the server's hero's tunic
constexpr Colour kClientHero{92, 140, 236};      // the client's hero's hair

void Fill(PraelRenderer& renderer, const QuestMapBox& box, Colour colour) {
  renderer.FillBox(kPanelX + box.x, kPanelY + box.y, box.width, box.height, colour.r, colour.g, colour.b);
}

}  // namespace

void CTestApp::BuildHudMap() {
  if (renderer == nullptr) return;
  PraelRenderer& world = *renderer;
  m_hudMap.Build(
      quest, [&world](int x, int y) { return IsFilledRoom(world, x, y); },
      [&world](int x, int y, int* toX, int* toY) { return StairsLeadTo(world, x, y, toX, toY); });
}

// The partner's room is noted every frame; a client that joins is told once
// which rooms the host's quest has seen (before it came, or in earlier games).
void CTestApp::UpdateHudMap() {
  if (remoteHero != nullptr && remoteHero->state != Aveth::STATE_INACTIVE) {
    const Vec2 room = ViewRoomOf(remoteHero->GetPosition());
    m_hudMap.MarkPartnerRoom(static_cast<int>(room.x), static_cast<int>(room.y));
  }
  if (!isServer || m_roomsSeenSent || connection == nullptr || !connection->IsAuthenticated() ||
      !connection->PeerHas(kFeatureRoomsSeen))
    return;
  NetMessage message(MSG_ROOMS_SEEN, RoomsSeenPayloadBytes(m_questState));
  if (WriteRoomsSeen(m_questState, &message.stream)) connection->Send(message);
  m_roomsSeenSent = true;
}

// Only a server sends it; what is not a room of the world is left out.
void CTestApp::ReceiveRoomsSeen(NetStream& payload) {
  const int rooms = ReadRoomsSeen(&payload, &m_hudMap);
  if (rooms < 0)
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp::netRecvData: rooms seen cut short");
}

void CTestApp::DrawHudMap() {
  if (renderer == nullptr || renderer->GetScreen() == nullptr) return;
  const QuestMapExtent& extent = m_hudMap.ExtentFor(quest, roomX, roomY);
  const QuestMapLayout layout = QuestMapLayout::Fit(extent, kPanelWidth, kPanelHeight);
  if (!layout.IsDrawable()) return;
  Fill(*renderer, {0, 0, kPanelWidth, kPanelHeight}, kPanel);
  const Colour roomColour = QuestMap::DungeonOf(quest, roomX, roomY) != 0 ? kDungeonRoom : kOverworldRoom;
  for (int y = extent.top; y <= extent.bottom; ++y) {
    for (int x = extent.left; x <= extent.right; ++x) {
      if (m_hudMap.Shows(m_questState, x, y))
        Fill(*renderer, layout.RoomBox(x, y), roomColour);
      else if (m_hudMap.IsOverworldRoom(x, y))
        Fill(*renderer, layout.RoomBox(x, y), kUnseenRoom);
    }
  }
  for (Aveth* hero : {localHero, remoteHero}) {
    if (hero == nullptr || hero->state == Aveth::STATE_INACTIVE) continue;
    Vec2 room(static_cast<float>(roomX), static_cast<float>(roomY));
    if (hero != localHero) room = ViewRoomOf(hero->GetPosition());
    int x = 0, y = 0;
    if (!m_hudMap.MarkedRoom(quest, static_cast<int>(room.x), static_cast<int>(room.y), &x, &y) ||
        !extent.Holds(x, y))
      continue;
    const bool server = hero->GetUID() == Aveth::kServerHeroUid;
    Fill(*renderer, layout.HeroBox(x, y, server), server ? kServerHero : kClientHero);
  }
}
