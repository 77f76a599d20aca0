// CTestApp: what the players are told on screen: the notices (who joined or
// left, a lost connection), a sign while the peer has gone quiet, and the
// round trip of the connection in the HUD's top right corner.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "game/app/testapp.h"
#include "game/net/netconnection.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"
#include "orvix/platform/platform.h"

namespace {

// Rows of notices start just below the HUD, over the room's top wall.
constexpr int kNoticesX = 8;
constexpr int kNoticesY = PraelRenderer::kRoomTop + 4;
// The peer has said nothing for this long: something is wrong with the line.
constexpr uint32_t kQuietSignMs = 1000;
constexpr uint32_t kRoundTripLogMs = 60000;
constexpr int kScreenWidth = 512;

// Centred on the screen, kept inside it.
int CentredX(const char* text) {
  const int width = static_cast<int>(std::strlen(text)) * PraelRenderer::kGlyphSize;
  return width < kScreenWidth ? (kScreenWidth - width) / 2 : 0;
}

}  // namespace

void CTestApp::Notify(uint32_t showMs, const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  m_notices.Add(Orvix::GetTickCount(), text, showMs);
}

void CTestApp::UpdateNotices() {
  const uint32_t now = Orvix::GetTickCount();
  m_notices.Expire(now);
  if (connection == nullptr || !connection->IsAuthenticated() || connection->RoundTripMs() < 0) return;
  if (m_lastRoundTripLogMs != 0 && now - m_lastRoundTripLogMs < kRoundTripLogMs) return;
  m_lastRoundTripLogMs = now;
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("round trip to %s: %d ms", remoteName,
                                                         static_cast<int>(connection->RoundTripMs()));
}

void CTestApp::DrawNotices() {
  // The ending screen's rows start where the notices do; it tells the news.
  for (int i = 0; i < m_notices.Count() && !m_ending.IsOpen(); ++i)
    renderer->DrawString(kNoticesX, kNoticesY + i * PraelRenderer::kGlyphSize, "%s", m_notices.Row(i));
  DrawLinkStatus();
  DrawChatLine();
}

void CTestApp::DrawLinkStatus() {
  if (connection == nullptr || !connection->IsAuthenticated()) return;
  if (connection->SilenceMs() > kQuietSignMs) {
    const char* sign = "CONNECTION PROBLEM";
    renderer->DrawString(CentredX(sign), PraelRenderer::kRoomTop + 5 * 32, "%s", sign);
  }
  const int32_t roundTrip = connection->RoundTripMs();
  if (roundTrip < 0) return;
  char text[16];
  const int length =
      std::snprintf(text, sizeof text, "%dMS", static_cast<int>(roundTrip > 9999 ? 9999 : roundTrip));
  renderer->DrawString(kScreenWidth - 4 - length * PraelRenderer::kGlyphSize, 4, "%s", text);
}
