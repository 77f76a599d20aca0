// Keyboard and mouse input: snapshots of SDL's state taken once per frame.
#pragma once

#include "orvix/core/orvixapi.h"

struct _SDL_Joystick;

namespace Orvix {

struct MouseState {
  int x;
  int y;
  bool left;
  bool middle;
  bool right;
};

class ORVIX_API IInputHandler {
 public:
  virtual ~IInputHandler() = default;
  virtual bool Update() = 0;
  virtual bool GetKeyState(unsigned key) = 0;
  // Pad `pad`'s button `button` is down.
  virtual bool GetJoyState(unsigned pad, unsigned button) = 0;
  // Pad `pad`'s axis `axis`, -32768 (left, up) to 32767; 0 without one.
  virtual int GetJoyAxis(unsigned /*pad*/, unsigned /*axis*/) { return 0; }
  virtual bool OnKeyDown(int, void*) = 0;
  virtual void DisableInput(bool disabled) { m_disabled = disabled; }
  virtual MouseState GetMouseState() { return m_mouse; }
  virtual unsigned char* GetEntireKeyState() { return m_keyState; }

 protected:
  bool m_disabled = false;
  MouseState m_mouse = {};
  unsigned char* m_keyState = nullptr;  // SDL's array, owned by SDL; null until the first Update
};

// The keyboard, the mouse and the first gamepad (inputpad.cpp).
class ORVIX_API InputSDL : public IInputHandler {
 public:
  ~InputSDL() override { ClosePad(); }
  bool Update() override;
  bool GetKeyState(unsigned key) override;
  bool GetJoyState(unsigned pad, unsigned button) override;
  int GetJoyAxis(unsigned pad, unsigned axis) override;
  bool OnKeyDown(int, void*) override { return true; }
  // A game without a window reads no pad (and spends nothing looking).
  void SetPadsWatched(bool watched) { m_padsWatched = watched; }

  // Sets the three buttons from SDL's button mask (bit 0 left, bit 1 middle,
  // bit 2 right).
  static void ReadButtonMask(unsigned mask, MouseState* mouse);

 private:
  // Opens the first pad, or looks again for one now and then.
  void WatchPads();
  void ClosePad();

  bool m_padsWatched = true;
  _SDL_Joystick* m_pad = nullptr;  // SDL's, open while not null
  bool m_padLooked = false;
  unsigned m_padLookedMs = 0;
};

}  // namespace Orvix
