// CTestApp: the pause menu's input and commands, the fullscreen switch and
// the volumes.
#include <SDL/SDL_keysym.h>

#include "game/app/gamesettingsstore.h"
#include "game/app/testapp.h"
#include "game/net/netconnection.h"
#include "game/render/rendprael.h"
#include "orvix/core/logging.h"

// True only while an authenticated peer's hero is in the world; a shared game is never paused by
// losing focus.
bool CTestApp::IsShared() const {
  return connection != nullptr && connection->IsAuthenticated() && remoteHero != nullptr;
}

// `keysFree`: the chat line has not taken this frame's keys.
bool CTestApp::HandleMenuInput(bool keysFree) {
  // A one-player game pauses when the player turns to another window.
  if (renderer != nullptr && renderer->TakeFocusLost() && !IsShared() && !m_menu.IsOpen()) {
    m_chat.Close();
    m_menu.Open();
    // Clearing keysFree stops this frame's keys from also acting on the menu that just opened.
    keysFree = false;
  }
  const bool open = m_menu.IsOpen();
  // While the chat line has the keys, the menu's open state is still reported.
  if (!keysFree) return open;
  for (unsigned key = 1; key < KeyPresses::kKeyCount; ++key) {
    if (!m_presses.KeyWentDown(key)) continue;
    // M toggles mute even with the menu closed, except while the menu waits for a binding, so M
    // itself can be bound.
    if (key == SDLK_m && !(open && m_menu.IsWaitingForBinding())) {
      m_settings.muted = !m_settings.muted;
      ApplyVolumes();
    } else if (open) {
      RunMenuCommand(m_menu.OnKey(key, &m_settings));
    }
  }
  // open is the value from before the key loop, so a key that closes the menu this frame still
  // lets this frame's buttons through.
  for (int button = 0; open && button < KeyPresses::kButtonCount; ++button)
    if (m_presses.ButtonWentDown(button)) RunMenuCommand(m_menu.OnButton(button, &m_settings));
  return open;
}

// Sound changes apply the volumes and then save. Binding changes only save. Other commands do
// nothing here.
void CTestApp::RunMenuCommand(MenuCommand command) {
  switch (command) {
    case MenuCommand::Quit:
      Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log("CTestApp: the player quit from the menu");
      ForceShutdown();
      break;
    case MenuCommand::SoundChanged:
      ApplyVolumes();
      SettingsChanged();
      break;
    case MenuCommand::BindingsChanged:
      SettingsChanged();
      break;
    default:
      break;
  }
}

void CTestApp::SettingsChanged() { SaveGameSettings(m_settings); }

void CTestApp::ToggleFullscreen() {
  if (renderer == nullptr || !renderer->ToggleFullscreen()) return;
  // The flag is read back from the renderer rather than flipped, and is saved only when the switch
  // succeeded.
  m_settings.fullscreen = renderer->IsFullscreen();
  SettingsChanged();
}
