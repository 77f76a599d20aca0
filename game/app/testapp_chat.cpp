// CTestApp: chat. The chat key (Return unless the player chose another)
// opens a line at the bottom of the screen; while it is open the keys type
// into it and the hero stands still. A line sent goes
// to the peer as message 5 (length u32 | the text and its terminating zero);
// both sides show each line for 6 s and log it as "NAME: TEXT". A peer that
// sends more than five lines in ten seconds has the rest dropped.
#include <SDL/SDL_keysym.h>

#include <cstdio>
#include <cstring>

#include "game/app/testapp.h"
#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netlogtext.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"
#include "orvix/platform/platform.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

constexpr uint32_t kChatShowMs = 6000;
// Glyphs of the speaker's name before a chat line on screen.
constexpr int kSpeakerChars = 12;
constexpr const char* kChatPrompt = "SAY:";

}  // namespace

bool CTestApp::HandleChatKeys(Orvix::IInputHandler* input, bool mayOpen) {
  const bool wasOpen = m_chat.IsOpen();
  if (!wasOpen) {
    if (!mayOpen || !ActionWentDown(GameAction::Chat)) return false;
    m_chat.Open();
    return true;
  }
  const bool shift = input->GetKeyState(SDLK_LSHIFT) || input->GetKeyState(SDLK_RSHIFT);
  for (unsigned key = 0; key < KeyPresses::kKeyCount && m_chat.IsOpen(); ++key)
    if (m_presses.KeyWentDown(key) && m_chat.Press(key, shift) == ChatLine::Outcome::kSend)
      SendChat(m_chat.Text());
  return true;
}

void CTestApp::SendChat(const char* text) {
  Logger().Log("%s: %s", playerName, text);
  Notify(kChatShowMs, "%.*s: %s", kSpeakerChars, playerName, text);
  if (connection == nullptr || !connection->IsAuthenticated()) return;
  NetMessage message(MSG_CHAT);
  const uint32_t length = static_cast<uint32_t>(std::strlen(text)) + 1;
  message.stream.WriteValue(length);
  message.stream.Write(text, length);
  connection->Send(message);
}

void CTestApp::ReceiveChat(NetStream& payload) {
  uint32_t length = 0;
  payload.ReadValue(length);
  const uint32_t available = payload.Size() - sizeof length;
  char text[512];
  PrintableText(payload.Data() + sizeof length, length < available ? length : available, text, sizeof text);
  if (!m_chatFlood.Admit(Orvix::GetTickCount())) {
    Logger().Log("chat flood from %s: line dropped", remoteName);
    return;
  }
  Logger().Log("%s: %s", remoteName, text);
  // The screen takes the bytes as they came, each unprintable one a '?'.
  char shown[ChatLine::kMaxChars + 1];
  const uint32_t taken = length < available ? length : available;
  uint32_t used = 0;
  for (; used < taken && used < ChatLine::kMaxChars && payload.Data()[sizeof length + used] != 0; ++used)
    shown[used] = static_cast<char>(payload.Data()[sizeof length + used]);
  shown[used] = '\0';
  Notify(kChatShowMs, "%.*s: %s", kSpeakerChars, remoteName, shown);
}

// The open line sits on the bottom rows of the room, above the footer.
void CTestApp::DrawChatLine() {
  if (!m_chat.IsOpen()) return;
  char line[ChatLine::kMaxChars + 8];
  std::snprintf(line, sizeof line, "%s%s", kChatPrompt, m_chat.Text());
  const int length = static_cast<int>(std::strlen(line));
  const int rows = (length + NoticeList::kRowChars - 1) / NoticeList::kRowChars;
  int y = PraelRenderer::kFooterTop - 4 - (rows > 0 ? rows : 1) * PraelRenderer::kGlyphSize;
  for (int start = 0; start < length; start += NoticeList::kRowChars, y += PraelRenderer::kGlyphSize)
    renderer->DrawString(8, y, "%.*s", NoticeList::kRowChars, line + start);
}
