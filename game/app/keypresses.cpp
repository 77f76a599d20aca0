/*
 * Turns the keyboard's and the first pad's held state into went-down flags by comparing this
 * frame's poll with the last frame's.
 */
#include "game/app/keypresses.h"

#include <SDL/SDL_keysym.h>

#include "game/app/keybindings.h"
#include "orvix/input/input.h"

static_assert(KeyPresses::kKeyCount == SDLK_LAST);
static_assert(KeyPresses::kButtonCount == KeyBindings::kMaxButton + 1);

void KeyPresses::Update(Orvix::IInputHandler* input) {
  for (unsigned key = 0; key < kKeyCount; ++key) {
    const bool down = input->GetKeyState(key);
    // A key held over several frames counts as pressed only in its first frame; releasing it lets
    // it count again.
    m_keyPressed[key] = down && !m_keyDown[key];
    m_keyDown[key] = down;
  }
  for (int button = 0; button < kButtonCount; ++button) {
    const bool down = input->GetJoyState(0, static_cast<unsigned>(button));
    m_buttonPressed[button] = down && !m_buttonDown[button];
    m_buttonDown[button] = down;
  }
}
