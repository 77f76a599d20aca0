// Kept apart from the renderer: the X11 headers that SDL_syswm.h brings in
// define names (None, Status, Bool) that clash with ordinary code.
#include "orvix/render/windowfocus.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

namespace Orvix {

bool FocusSdlWindow() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr)
    return false;
  const Window window = info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
  if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
  XRaiseWindow(info.info.x11.display, window);
  XSetInputFocus(info.info.x11.display, info.info.x11.window, RevertToParent, CurrentTime);
  XSync(info.info.x11.display, False);
  if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
  return true;
}

}  // namespace Orvix
