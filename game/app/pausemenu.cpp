/*
 * Runs the pause menu as a small state machine over a page and a selected row, turning key and pad
 * presses into menu moves and drawing the current page onto the renderer's screen surface. OnKey
 * and OnButton translate an input through KeyMove or ButtonMove into a Move, and Apply carries it
 * out. It can move the row with wrap-around, enter or leave a page, change a volume or start
 * waiting for a new binding. While a binding is awaited, the next input skips this translation and
 * is stored in the given settings instead. Results come back as MenuCommand values, so the caller
 * knows which settings to re-apply or whether to quit.
 */
#include "game/app/pausemenu.h"

#include <SDL/SDL.h>

#include <algorithm>

#include "game/app/gamesettings.h"
#include "game/render/rendprael.h"

namespace {

// The order must match the MainRow values below, because ChooseMain and Draw refer to the same
// rows by number.
const char* const kMainRows[] = {"Resume", "Controls", "Sound", "Quit"};
constexpr int kMainRowCount = 4;
enum MainRow { kResume, kControls, kSound, kQuit };
constexpr int kSoundRowCount = 3;                        // music, effects, back
// One row per GameAction in enum order, so a row index doubles as the action it binds; the extra
// last row is Back.
constexpr int kControlsRowCount = kGameActionCount + 1;  // the actions, back

// Screen layout in pixels of the picture; glyphs are 16 x 16.
constexpr int kBoxLeft = 16, kBoxRight = 496, kBoxTop = 140, kRowHeight = 20;
// With kBoxTop at 140, the title sits at 152 and the first row at 192.
constexpr int kTitleY = kBoxTop + 12, kFirstRowY = kBoxTop + 52;
constexpr int kCaptionX = 32, kKeyX = 208, kButtonX = 400;

void FillBox(SDL_Surface* screen, int left, int top, int right, int bottom, Uint8 r, Uint8 g, Uint8 b) {
  // SDL_Rect holds a position and a size, so the right and bottom edges are turned into a width
  // and a height.
  SDL_Rect box = {static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Uint16>(right - left),
                  static_cast<Uint16>(bottom - top)};
  SDL_FillRect(screen, &box, SDL_MapRGB(screen->format, r, g, b));
}

}  // namespace

void PauseMenu::Open() {
  // Also serves as Back from the sub-pages, which therefore return to the Main page with Resume
  // selected.
  m_page = Page::Main;
  m_row = 0;
  m_waiting = false;
}

void PauseMenu::Close() {
  m_page = Page::Closed;
  m_waiting = false;
}

// Closed has no rows. Apply is only reached while the menu is open, so its modulo never divides by
// zero.
int PauseMenu::RowCount() const {
  switch (m_page) {
    case Page::Main:
      return kMainRowCount;
    case Page::Controls:
      return kControlsRowCount;
    case Page::Sound:
      return kSoundRowCount;
    default:
      return 0;
  }
}

// The arrows, Return, Space and Escape always work; the player's walk, sword
// and menu keys too, so a player who moved them finds the menu where the
// game is.
PauseMenu::Move PauseMenu::KeyMove(unsigned key, const KeyBindings& bindings) {
  // Tested in order, so the first matching line wins. For example, with WalkUp bound to the down
  // arrow, that key moves up.
  if (key == SDLK_UP || key == bindings.Key(GameAction::WalkUp)) return Move::Up;
  if (key == SDLK_DOWN || key == bindings.Key(GameAction::WalkDown)) return Move::Down;
  if (key == SDLK_LEFT || key == bindings.Key(GameAction::WalkLeft)) return Move::Left;
  if (key == SDLK_RIGHT || key == bindings.Key(GameAction::WalkRight)) return Move::Right;
  if (key == SDLK_RETURN || key == SDLK_SPACE || key == bindings.Key(GameAction::Sword)) return Move::Choose;
  if (key == SDLK_ESCAPE || key == bindings.Key(GameAction::Menu)) return Move::Back;
  return Move::None;
}

PauseMenu::Move PauseMenu::ButtonMove(int button, const KeyBindings& bindings) {
  if (button == bindings.Button(GameAction::WalkUp)) return Move::Up;
  if (button == bindings.Button(GameAction::WalkDown)) return Move::Down;
  if (button == bindings.Button(GameAction::WalkLeft)) return Move::Left;
  if (button == bindings.Button(GameAction::WalkRight)) return Move::Right;
  if (button == bindings.Button(GameAction::Sword)) return Move::Choose;
  // The Item button backs out as well as the Menu button.
  if (button == bindings.Button(GameAction::Menu) || button == bindings.Button(GameAction::Item))
    return Move::Back;
  return Move::None;
}

// While a binding is awaited, the key is the answer; Escape gives up.
MenuCommand PauseMenu::OnKey(unsigned key, GameSettings* settings) {
  if (!IsOpen()) return MenuCommand::None;
  // When not waiting, the key is an ordinary menu move. When waiting, this key ends the wait
  // whatever it is, so even Return becomes the new binding, and only Escape cancels.
  if (!m_waiting) return Apply(KeyMove(key, settings->bindings), settings);
  m_waiting = false;
  if (key == SDLK_ESCAPE) return MenuCommand::None;
  // m_row is a Controls row other than Back here, because Apply only starts waiting on such a row,
  // so it names a GameAction.
  settings->bindings.SetKey(static_cast<GameAction>(m_row), key);
  return MenuCommand::BindingsChanged;
}

MenuCommand PauseMenu::OnButton(int button, GameSettings* settings) {
  if (!IsOpen()) return MenuCommand::None;
  if (!m_waiting) return Apply(ButtonMove(button, settings->bindings), settings);
  // Pads have no cancel: any button pressed during the wait becomes the binding.
  m_waiting = false;
  settings->bindings.SetButton(static_cast<GameAction>(m_row), button);
  return MenuCommand::BindingsChanged;
}

MenuCommand PauseMenu::Apply(Move move, GameSettings* settings) {
  const int rows = RowCount();
  switch (move) {
    case Move::Up:
      // Adding rows before subtracting keeps the result non-negative. On the four-row Main page,
      // Up from row 0 gives (0 + 3) % 4 = 3, Quit.
      m_row = (m_row + rows - 1) % rows;
      return MenuCommand::None;
    case Move::Down:
      m_row = (m_row + 1) % rows;
      return MenuCommand::None;
    case Move::Left:
      return ChangeVolume(settings, -1);
    case Move::Right:
      return ChangeVolume(settings, 1);
    // Back leaves a sub-page for Main, and closes the menu when already on Main.
    case Move::Back:
      if (m_page == Page::Main)
        Close();
      else
        Open();
      return MenuCommand::None;
    case Move::Choose:
      if (m_page == Page::Main) return ChooseMain();
      // On the Sound page, Choose on Music or Effects does nothing; only left and right change
      // them.
      if (m_row == rows - 1)
        Open();  // the last row of a page is Back
      else if (m_page == Page::Controls)
        m_waiting = true;
      return MenuCommand::None;
    default:
      return MenuCommand::None;
  }
}

MenuCommand PauseMenu::ChooseMain() {
  switch (m_row) {
    case kResume:
      Close();
      return MenuCommand::None;
    case kControls:
      m_page = Page::Controls;
      m_row = 0;
      return MenuCommand::None;
    case kSound:
      m_page = Page::Sound;
      m_row = 0;
      return MenuCommand::None;
    default:
      return MenuCommand::Quit;
  }
}

MenuCommand PauseMenu::ChangeVolume(GameSettings* settings, int step) {
  // Rows 0 and 1 of the Sound page are Music and Effects; on its Back row and on every other page,
  // left and right do nothing.
  if (m_page != Page::Sound || m_row >= 2) return MenuCommand::None;
  int* volume = m_row == 0 ? &settings->musicVolume : &settings->effectsVolume;
  const int changed = std::clamp(*volume + step, 0, GameSettings::kMaxVolume);
  // At a limit the clamp leaves the volume unchanged, and None tells the caller there is nothing
  // to re-apply, as with Right at kMaxVolume.
  if (changed == *volume) return MenuCommand::None;
  *volume = changed;
  return MenuCommand::SoundChanged;
}

void PauseMenu::Draw(PraelRenderer* renderer, const GameSettings& settings, bool shared) const {
  SDL_Surface* screen = renderer != nullptr ? renderer->GetScreen() : nullptr;
  if (!IsOpen() || screen == nullptr) return;
  const int rows = RowCount();
  // Eight pixels of margin go below the rows, with twenty more when shared for the closing line.
  // On Main this is 192 + 4 * 20 + 8 = 280, or 300 when shared, with that line drawn at 278.
  const int bottom = kFirstRowY + rows * kRowHeight + (shared ? 28 : 8);
  // The white box is two pixels larger on every side, so after the dark fill only a two-pixel
  // frame of it stays visible.
  FillBox(screen, kBoxLeft - 2, kBoxTop - 2, kBoxRight + 2, bottom + 2, 255, 255, 255);
  FillBox(screen, kBoxLeft, kBoxTop, kBoxRight, bottom, 16, 16, 40);
  const int highlightY = kFirstRowY + m_row * kRowHeight - 2;
  // The highlight turns red while a binding is awaited and is blue otherwise.
  FillBox(screen, kBoxLeft + 4, highlightY, kBoxRight - 4, highlightY + kRowHeight, m_waiting ? 140 : 60,
          m_waiting ? 40 : 60, m_waiting ? 40 : 120);
  switch (m_page) {
    case Page::Main:
      renderer->DrawString(kCaptionX, kTitleY, "%s", shared ? "Menu" : "Paused");
      for (int row = 0; row < kMainRowCount; ++row)
        renderer->DrawString(kCaptionX, kFirstRowY + row * kRowHeight, "%s", kMainRows[row]);
      break;
    case Page::Controls:
      if (m_waiting)
        renderer->DrawString(kCaptionX, kTitleY, "Press a key for %s",
                             KeyBindings::Caption(static_cast<GameAction>(m_row)));
      else
        renderer->DrawString(kCaptionX, kTitleY, "Controls - key and pad");
      for (int row = 0; row < kGameActionCount; ++row) {
        const GameAction action = static_cast<GameAction>(row);
        const int y = kFirstRowY + row * kRowHeight;
        renderer->DrawString(kCaptionX, y, "%s", KeyBindings::Caption(action));
        // Key names are cut to 11 glyphs so they end by 208 + 11 * 16 = 384, before the button
        // column at 400.
        renderer->DrawString(kKeyX, y, "%.11s",
                             SDL_GetKeyName(static_cast<SDLKey>(settings.bindings.Key(action))));
        const int button = settings.bindings.Button(action);
        if (button == KeyBindings::kNoButton)
          renderer->DrawString(kButtonX, y, "-");
        else
          renderer->DrawString(kButtonX, y, "%d", button);
      }
      renderer->DrawString(kCaptionX, kFirstRowY + kGameActionCount * kRowHeight, "Back");
      break;
    case Page::Sound:
      renderer->DrawString(kCaptionX, kTitleY, "Sound - left and right");
      renderer->DrawString(kCaptionX, kFirstRowY, "Music");
      renderer->DrawString(kKeyX, kFirstRowY, "%d", settings.musicVolume);
      renderer->DrawString(kCaptionX, kFirstRowY + kRowHeight, "Effects");
      renderer->DrawString(kKeyX, kFirstRowY + kRowHeight, "%d", settings.effectsVolume);
      // Drawn on the Back row, to the right of its caption.
      renderer->DrawString(kKeyX + 64, kFirstRowY + kRowHeight * 2, "%s", settings.muted ? "Muted - M" : "");
      renderer->DrawString(kCaptionX, kFirstRowY + 2 * kRowHeight, "Back");
      break;
    default:
      break;
  }
  if (shared) renderer->DrawString(kCaptionX, bottom - 22, "The game goes on");
}
