// The player's choice of key and pad button for each action of the game.
// Every action has one key and at most one pad button; giving an action a key
// (or button) another action holds swaps the two, so nothing is left
// without one.
#pragma once

namespace Orvix {
class IInputHandler;
}

enum class GameAction : int {
  WalkUp,
  WalkDown,
  WalkLeft,
  WalkRight,
  Sword,
  Item,
  NextItem,
  Stairs,
  Menu,
  Chat,
  Fullscreen,
};
inline constexpr int kGameActionCount = 11;

class KeyBindings {
 public:
  static constexpr int kNoButton = -1;
  static constexpr int kMaxButton = 31;  // pad buttons are 0 .. 31

  // The game's own keys and buttons.
  KeyBindings();

  // "Walk up", "Sword", ...: what the menu shows.
  static const char* Caption(GameAction action);
  // "walk_up", "sword", ...: the names in the settings file.
  static const char* SettingName(GameAction action);
  // The action of a settings name; false when there is none.
  static bool FromSettingName(const char* name, GameAction* action);

  unsigned Key(GameAction action) const { return m_keys[static_cast<int>(action)]; }
  int Button(GameAction action) const { return m_buttons[static_cast<int>(action)]; }
  void SetKey(GameAction action, unsigned key);
  void SetButton(GameAction action, int button);

  // The action's key or pad button (of the first pad) is down; the walks
  // also follow the first pad's left stick.
  bool IsHeld(Orvix::IInputHandler* input, GameAction action) const;

 private:
  unsigned m_keys[kGameActionCount];
  int m_buttons[kGameActionCount];
};
