// The engine's gamepad through sdl12-compat, with a virtual pad attached in
// the SDL2 library that sdl12-compat itself runs on (the machines that run
// the tests have no pad). SDL2 is reached through dlopen: its names clash
// with SDL 1.2's, so the test cannot link against it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "orvix/input/input.h"
#include "render_helpers.h"

namespace {

// The few SDL2 calls that attach and move a virtual game controller.
class VirtualPad {
 public:
  static constexpr int kTypeGameController = 1;              // SDL_JOYSTICK_TYPE_GAMECONTROLLER
  static constexpr unsigned kInitJoystick = 0x200 | 0x2000;  // SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER
  static constexpr int kButtons = 15;
  static constexpr int kAxes = 6;

  VirtualPad() {
    // The dummy video driver's window never has the focus, and SDL2 drops a
    // pad's events while no window of the program has it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    m_sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (m_sdl2 == nullptr) return;
    Find("SDL_InitSubSystem", &m_init);
    Find("SDL_QuitSubSystem", &m_quit);
    Find("SDL_JoystickAttachVirtual", &m_attach);
    Find("SDL_JoystickDetachVirtual", &m_detach);
    Find("SDL_JoystickOpen", &m_open);
    Find("SDL_JoystickClose", &m_close);
    Find("SDL_JoystickSetVirtualButton", &m_setButton);
    Find("SDL_JoystickSetVirtualAxis", &m_setAxis);
    // Held started, so that the pad outlives sdl12-compat's restarts of its
    // joystick subsystem.
    m_ready = m_init != nullptr && m_quit != nullptr && m_attach != nullptr && m_detach != nullptr &&
              m_open != nullptr && m_close != nullptr && m_setButton != nullptr && m_setAxis != nullptr &&
              m_init(kInitJoystick) == 0;
  }
  ~VirtualPad() {
    if (m_joystick != nullptr) m_close(m_joystick);
    if (m_index >= 0) m_detach(m_index);
    if (m_ready) m_quit(kInitJoystick);
    if (m_sdl2 != nullptr) dlclose(m_sdl2);
  }
  bool Ready() const { return m_ready; }
  bool Attach() {
    m_index = m_attach(kTypeGameController, kAxes, kButtons, 1);
    if (m_index < 0) return false;
    m_joystick = m_open(m_index);
    return m_joystick != nullptr;
  }
  void SetButton(int button, bool down) { m_setButton(m_joystick, button, down ? 1 : 0); }
  void SetAxis(int axis, int value) { m_setAxis(m_joystick, axis, static_cast<short>(value)); }

 private:
  template <typename F>
  void Find(const char* name, F* function) {
    *function = reinterpret_cast<F>(dlsym(m_sdl2, name));
  }

  void* m_sdl2 = nullptr;
  bool m_ready = false;
  int m_index = -1;
  void* m_joystick = nullptr;
  int (*m_init)(unsigned) = nullptr;
  void (*m_quit)(unsigned) = nullptr;
  int (*m_attach)(int, int, int, int) = nullptr;
  int (*m_detach)(int) = nullptr;
  void* (*m_open)(int) = nullptr;
  void (*m_close)(void*) = nullptr;
  int (*m_setButton)(void*, int, unsigned char) = nullptr;
  int (*m_setAxis)(void*, int, short) = nullptr;
};

using InputPadTest = render_test::RendererTest;

// Runs frames of input until `done` holds, for at most three seconds of the
// pad watch's clock.
template <typename Done>
bool UpdateUntil(Orvix::InputSDL& input, Done done) {
  for (int frame = 0; frame < 200; ++frame) {
    input.Update();
    if (done()) return true;
    SDL_Delay(15);
  }
  return false;
}

}  // namespace

// A pad plugged in while the game runs is picked up at the next look, and
// reads in the game-controller layout: buttons by their number, the left
// stick on axes 0 and 1.
TEST_F(InputPadTest, APadPluggedInLaterIsReadInTheControllerLayout) {
  VirtualPad pad;
  if (!pad.Ready()) GTEST_SKIP() << "no SDL2 with virtual pads under sdl12-compat";
  Orvix::InputSDL input;
  input.Update();
  EXPECT_FALSE(input.GetJoyState(0, 0)) << "no pad yet";
  ASSERT_TRUE(pad.Attach());
  pad.SetButton(6, true);  // Start
  ASSERT_TRUE(UpdateUntil(input, [&] { return input.GetJoyState(0, 6); }))
      << "the new pad was never picked up";
  EXPECT_FALSE(input.GetJoyState(0, 0));
  EXPECT_FALSE(input.GetJoyState(1, 6)) << "only the first pad plays";
  EXPECT_FALSE(input.GetJoyState(0, 1000)) << "a button the pad does not have";

  pad.SetButton(6, false);
  pad.SetButton(1, true);
  pad.SetAxis(0, -30000);
  pad.SetAxis(1, 20000);
  input.Update();
  EXPECT_FALSE(input.GetJoyState(0, 6));
  EXPECT_TRUE(input.GetJoyState(0, 1));
  EXPECT_EQ(input.GetJoyAxis(0, 0), -30000);
  EXPECT_EQ(input.GetJoyAxis(0, 1), 20000);
  EXPECT_EQ(input.GetJoyAxis(0, 99), 0);

  // Disabled input (a room scrolling) hides the pad as it hides the keys.
  input.DisableInput(true);
  EXPECT_FALSE(input.GetJoyState(0, 1));
  EXPECT_EQ(input.GetJoyAxis(0, 0), 0);
}
