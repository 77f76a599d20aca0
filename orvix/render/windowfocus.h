// Gives the game window the keyboard: without a window manager a new window
// does not take the focus, so the arrow keys would go to whatever window had
// it (or to none) until the player clicked the game.
#pragma once

namespace Orvix {

// Raises SDL's window and gives it the input focus, where SDL runs on X11;
// false (and nothing done) elsewhere, such as on the dummy driver.
bool FocusSdlWindow();

}  // namespace Orvix
