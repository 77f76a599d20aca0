// What the player chose and the game remembers between runs (the settings
// file, gamesettingsfile.h): the set-up dialog's fields, the window, the keys
// and pad buttons, the volumes.
#pragma once

#include "game/app/keybindings.h"

struct GameSettings {
  static constexpr int kMaxVolume = 10;
  static constexpr int kMaxScale = 16;

  char playerName[64] = {};
  char serverAddress[24] = "127.0.0.1";
  bool host = false;  // "Server" ticked: host a game, or play alone
  int scale = 0;      // the window's whole multiple; 0 fits the screen
  bool fullscreen = false;
  bool smooth = false;  // fill the window, filtered
  KeyBindings bindings;
  int musicVolume = kMaxVolume;  // 0 .. kMaxVolume; the full volume is the sounds' own level
  int effectsVolume = kMaxVolume;
  bool muted = false;  // not remembered: a muted game starts with sound
};
