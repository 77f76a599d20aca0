// The keys and pad buttons that went down in this frame: one snapshot taken
// at the start of the frame's input, read by the chat line, the menu and the
// hero's actions alike, so each of them sees a press exactly once.
#pragma once

namespace Orvix {
class IInputHandler;
}

class KeyPresses {
 public:
  static constexpr unsigned kKeyCount = 323;  // SDL 1.2's SDLK_LAST
  static constexpr int kButtonCount = 32;     // pad buttons 0 .. 31, of the first pad

  // Once a frame: compares the input's state with the last frame's.
  void Update(Orvix::IInputHandler* input);
  bool KeyWentDown(unsigned key) const { return key < kKeyCount && m_keyPressed[key]; }
  bool ButtonWentDown(int button) const {
    return button >= 0 && button < kButtonCount && m_buttonPressed[button];
  }

 private:
  bool m_keyDown[kKeyCount] = {};
  bool m_keyPressed[kKeyCount] = {};
  bool m_buttonDown[kButtonCount] = {};
  bool m_buttonPressed[kButtonCount] = {};
};
