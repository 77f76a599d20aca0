// The pause menu: Resume, Controls, Sound and Quit, drawn in the game's font
// over the picture. The Controls page gives each action a new key or pad
// button ("press a key for Sword"), the Sound page sets the music and effects
// volumes. The menu only changes the settings it is given; the application
// applies them and decides what an open menu means for the world.
#pragma once

#include "game/app/keybindings.h"

class PraelRenderer;
struct GameSettings;

enum class MenuCommand { None, Quit, SoundChanged, BindingsChanged };

class PauseMenu {
 public:
  enum class Page { Closed, Main, Controls, Sound };

  bool IsOpen() const { return m_page != Page::Closed; }
  Page GetPage() const { return m_page; }
  int GetRow() const { return m_row; }
  // True while the Controls page waits for the new key or button.
  bool IsWaitingForBinding() const { return m_waiting; }
  void Open();
  void Close();

  // A key (SDL key code) or a pad button that went down while the menu is
  // open.
  MenuCommand OnKey(unsigned key, GameSettings* settings);
  MenuCommand OnButton(int button, GameSettings* settings);

  // `shared`: another player's world goes on while the menu is open.
  void Draw(PraelRenderer* renderer, const GameSettings& settings, bool shared) const;

 private:
  enum class Move { None, Up, Down, Left, Right, Choose, Back };
  static Move KeyMove(unsigned key, const KeyBindings& bindings);
  static Move ButtonMove(int button, const KeyBindings& bindings);
  MenuCommand Apply(Move move, GameSettings* settings);
  MenuCommand ChooseMain();
  MenuCommand ChangeVolume(GameSettings* settings, int step);
  int RowCount() const;

  Page m_page = Page::Closed;
  int m_row = 0;
  bool m_waiting = false;  // the Controls row m_row waits for its key or button
};
