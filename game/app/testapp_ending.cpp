// CTestApp and the ending. Once the server sees the treasure taken (its
// quest object done) it plays the fanfare, opens the ending screen with the
// quest's figures and tells its client (one that has announced
// kFeatureGuardian) with message 19:
//   u8 what = 2 | u32 seconds | i32 deaths | i32 monsters beaten | i32 rooms seen
// The client shows the same figures under the host's name and its own. On
// each side a key (Space, Return, Escape or Left Ctrl) closes the screen, the
// hero standing still until then, and the game goes on.
#include <SDL/SDL_keysym.h>

#include <cstring>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "orvix/core/logging.h"

namespace {

constexpr uint8_t kQuestEndEnding = 2;
constexpr unsigned kEndingKeys[] = {SDLK_SPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_LCTRL};
// The dark floor of a cave's mouth, laid over the room behind the rows.
constexpr int kMapTilemap = 0;
constexpr int kShadeTile = 65;
constexpr int kScreenWidth = 512;

bool TreasureTaken(const QuestBook& quest, const QuestState& state) {
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].kind != QuestKind::kGuardian && objects[i].kind != QuestKind::kSign &&
        objects[i].kind != QuestKind::kPerson && objects[i].item == QuestItem::kTreasure && state.IsDone(i))
      return true;
  }
  return false;
}

}  // namespace

void CTestApp::UpdateEnding() {
  if (!isServer || m_questState.treasureTaken || !TreasureTaken(quest, m_questState)) return;
  m_questState.treasureTaken = true;
  EndingFigures figures;
  figures.seconds = static_cast<uint32_t>(m_questState.questSeconds);
  figures.deaths = m_questState.deaths;
  figures.monstersBeaten = m_questState.monstersBeaten;
  figures.roomsSeen = m_questState.RoomsSeen();
  ShowEnding(figures);
  if (connection == nullptr || !connection->IsAuthenticated() || !connection->PeerHas(kFeatureGuardian))
    return;
  NetMessage message(MSG_QUEST_END);
  message.stream.WriteValue(kQuestEndEnding);
  message.stream.WriteValue(figures.seconds);
  message.stream.WriteValue(figures.deaths);
  message.stream.WriteValue(figures.monstersBeaten);
  message.stream.WriteValue(figures.roomsSeen);
  connection->Send(message);
}

// The host's name first.
void CTestApp::ShowEnding(const EndingFigures& figures) {
  const char* peer = remoteHero != nullptr || !isServer ? remoteName : "";
  if (isServer)
    m_ending.Open(playerName, peer, figures);
  else
    m_ending.Open(peer, playerName, figures);
  PlaySound(kSoundFanfare);
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
      "CTestApp: the treasure is found: %u s, %d deaths, %d monsters beaten, %d rooms seen", figures.seconds,
      figures.deaths, figures.monstersBeaten, figures.roomsSeen);
}

void CTestApp::ReceiveEnding(NetStream& payload) {
  EndingFigures figures;
  if (isServer || !payload.ReadValue(figures.seconds) || !payload.ReadValue(figures.deaths) ||
      !payload.ReadValue(figures.monstersBeaten) || !payload.ReadValue(figures.roomsSeen)) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "CTestApp::netRecvData: an ending that does not read");
    return;
  }
  m_questState.treasureTaken = true;
  ShowEnding(figures);
}

// The press that closes it does nothing more in this frame.
bool CTestApp::HandleEndingKeys() {
  if (!m_ending.IsOpen()) return false;
  for (unsigned key : kEndingKeys)
    if (m_presses.KeyWentDown(key)) m_ending.Close();
  return true;
}

void CTestApp::DrawEnding() {
  if (!m_ending.IsOpen()) return;
  for (int column = 0; column < Entity::kRoomWidthTiles; ++column)
    for (int row = 0; row < Entity::kRoomHeightTiles; ++row)
      renderer->DrawTile(kMapTilemap, kShadeTile, column * Entity::kTileSize,
                         PraelRenderer::kRoomTop + row * Entity::kTileSize);
  const int top = PraelRenderer::kRoomTop +
                  (Entity::kRoomHeightPixels - m_ending.RowCount() * PraelRenderer::kGlyphSize * 2) / 2;
  for (int i = 0; i < m_ending.RowCount(); ++i) {
    const char* row = m_ending.Row(i);
    const int width = static_cast<int>(std::strlen(row)) * PraelRenderer::kGlyphSize;
    renderer->DrawString((kScreenWidth - width) / 2, top + i * PraelRenderer::kGlyphSize * 2, "%s", row);
  }
}
