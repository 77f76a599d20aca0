// InputSDL's gamepad: the first pad SDL 1.2 knows, read through sdl12-compat,
// which is asked to present game controllers in SDL's game-controller layout
// (buttons A 0, B 1, X 2, Y 3, Back 4, Start 6, shoulders 9 and 10, d-pad 11
// to 14; axes left stick 0 and 1), so common pads have the same buttons.
// SDL 1.2 has no hot-plug: while no pad is open the joystick subsystem is
// started again every two seconds (about 3 ms), which finds a pad plugged in
// meanwhile.
#include <SDL/SDL.h>

#include <cstdlib>

#include "orvix/core/logging.h"
#include "orvix/input/input.h"

namespace Orvix {

namespace {

constexpr Uint32 kPadLookIntervalMs = 2000;

}  // namespace

void InputSDL::WatchPads() {
  if (!m_padsWatched || m_pad != nullptr) return;
  const Uint32 now = SDL_GetTicks();
  if (m_padLooked && now - m_padLookedMs < kPadLookIntervalMs) return;
  // The last look started the subsystem. SDL_WasInit would not tell: under
  // sdl12-compat it answers for SDL2's subsystem, which others may hold.
  const bool started = m_padLooked;
  m_padLooked = true;
  m_padLookedMs = now;
  // A player's own choice stands.
  setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0);
  if (started) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0 || SDL_NumJoysticks() < 1) return;
  m_pad = SDL_JoystickOpen(0);
  COrvixLogger& log = CSingleton<COrvixLogger>::Instance();
  if (m_pad == nullptr) {
    log.Log("InputSDL: the pad \"%s\" cannot be opened: %s", SDL_JoystickName(0), SDL_GetError());
    return;
  }
  log.Log("InputSDL: pad \"%s\": %d buttons, %d axes", SDL_JoystickName(0), SDL_JoystickNumButtons(m_pad),
          SDL_JoystickNumAxes(m_pad));
}

bool InputSDL::GetJoyState(unsigned pad, unsigned button) {
  if (m_pad == nullptr || m_disabled || pad != 0) return false;
  if (button >= static_cast<unsigned>(SDL_JoystickNumButtons(m_pad))) return false;
  return SDL_JoystickGetButton(m_pad, static_cast<int>(button)) != 0;
}

int InputSDL::GetJoyAxis(unsigned pad, unsigned axis) {
  if (m_pad == nullptr || m_disabled || pad != 0) return 0;
  if (axis >= static_cast<unsigned>(SDL_JoystickNumAxes(m_pad))) return 0;
  return SDL_JoystickGetAxis(m_pad, static_cast<int>(axis));
}

void InputSDL::ClosePad() {
  if (m_pad != nullptr) SDL_JoystickClose(m_pad);
  m_pad = nullptr;
}

}  // namespace Orvix
