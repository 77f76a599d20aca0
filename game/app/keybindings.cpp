#include "game/app/keybindings.h"

#include <SDL/SDL_keysym.h>

#include <cstring>

#include "orvix/input/input.h"

namespace {

struct ActionInfo {
  const char* caption;
  const char* settingName;
  unsigned key;
  int button;  // in the game-controller order sdl12-compat reports: A 0, B 1, X 2, Y 3, Back 4, Start 6,
               // shoulders 9 and 10, d-pad 11 to 14. The sword is A and the item B, as the HUD's
               // boxes say.
};

// In the order of GameAction.
constexpr ActionInfo kActions[kGameActionCount] = {
    {"Walk up", "walk_up", SDLK_UP, 11},
    {"Walk down", "walk_down", SDLK_DOWN, 12},
    {"Walk left", "walk_left", SDLK_LEFT, 13},
    {"Walk right", "walk_right", SDLK_RIGHT, 14},
    {"Sword", "sword", SDLK_SPACE, 0},
    {"Item", "item", SDLK_LCTRL, 1},
    {"Next item", "next_item", SDLK_TAB, 10},
    {"Stairs", "stairs", SDLK_d, 3},
    {"Menu", "menu", SDLK_ESCAPE, 6},
    {"Chat", "chat", SDLK_RETURN, 4},
    {"Fullscreen", "fullscreen", SDLK_F11, KeyBindings::kNoButton},
};

// The left stick walks as the d-pad does once it is pushed a third of its way.
constexpr unsigned kStickX = 0;
constexpr unsigned kStickY = 1;
constexpr int kStickDeadZone = 11000;

bool StickHeld(Orvix::IInputHandler* input, GameAction action) {
  switch (action) {
    case GameAction::WalkUp:
      return input->GetJoyAxis(0, kStickY) < -kStickDeadZone;
    case GameAction::WalkDown:
      return input->GetJoyAxis(0, kStickY) > kStickDeadZone;
    case GameAction::WalkLeft:
      return input->GetJoyAxis(0, kStickX) < -kStickDeadZone;
    case GameAction::WalkRight:
      return input->GetJoyAxis(0, kStickX) > kStickDeadZone;
    default:
      return false;
  }
}

const ActionInfo& Info(GameAction action) { return kActions[static_cast<int>(action)]; }

// Gives slot `index` of `values` the new value; a slot that held it takes the
// old one.
template <typename T>
void SwapIn(T* values, int index, T value) {
  for (int other = 0; other < kGameActionCount; ++other)
    if (other != index && values[other] == value) values[other] = values[index];
  values[index] = value;
}

}  // namespace

KeyBindings::KeyBindings() {
  for (int i = 0; i < kGameActionCount; ++i) {
    m_keys[i] = kActions[i].key;
    m_buttons[i] = kActions[i].button;
  }
}

const char* KeyBindings::Caption(GameAction action) { return Info(action).caption; }

const char* KeyBindings::SettingName(GameAction action) { return Info(action).settingName; }

bool KeyBindings::FromSettingName(const char* name, GameAction* action) {
  for (int i = 0; i < kGameActionCount; ++i) {
    if (std::strcmp(kActions[i].settingName, name) == 0) {
      *action = static_cast<GameAction>(i);
      return true;
    }
  }
  return false;
}

void KeyBindings::SetKey(GameAction action, unsigned key) { SwapIn(m_keys, static_cast<int>(action), key); }

// No button is never swapped: several actions may have none.
void KeyBindings::SetButton(GameAction action, int button) {
  if (button == kNoButton)
    m_buttons[static_cast<int>(action)] = kNoButton;
  else
    SwapIn(m_buttons, static_cast<int>(action), button);
}

bool KeyBindings::IsHeld(Orvix::IInputHandler* input, GameAction action) const {
  if (input->GetKeyState(Key(action))) return true;
  const int button = Button(action);
  if (button != kNoButton && input->GetJoyState(0, static_cast<unsigned>(button))) return true;
  return StickHeld(input, action);
}
