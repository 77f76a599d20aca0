// Headless choice, message boxes and the event pump: each picks the console
// or the FLTK backend.
#include <time.h>

#include "orvix/platform/platform.h"
#include "orvix/platform/platform_internal.h"

namespace Orvix {

namespace {

// Set only by SetHeadless; IsHeadless also reports headless when no display can be opened.
bool g_headless = false;
// Set by PostQuitMessage and cleared by TakeQuitMessage, so one posted quit ends exactly one pump
// or wait.
bool g_quitPosted = false;

bool TakeQuitMessage() {
  const bool posted = g_quitPosted;
  g_quitPosted = false;
  return posted;
}

}  // namespace

void SetHeadless(bool headless) { g_headless = headless; }

// When g_headless is set, the short-circuit means no display is ever tried.
bool IsHeadless() { return g_headless || !FltkOpenDisplay(); }

void MessageBoxA(HWND, const char* text, const char* caption, int icon) {
  if (IsHeadless())
    ConsoleMessageBox(text, caption, icon);
  else
    FltkMessageBox(text, caption, icon);
}

int ChoiceBoxA(HWND, const char* text, const char* caption, int icon, const char* const* buttons,
               int buttonCount) {
  // A choice that cannot be shown goes to standard error and returns -1, the same answer as a box
  // closed without a button.
  if (IsHeadless() || buttons == nullptr || buttonCount < 1 || buttonCount > 3) {
    ConsoleMessageBox(text, caption, icon);
    return -1;
  }
  return FltkChoiceBox(text, caption, icon, buttons, buttonCount);
}

bool PumpPlatformEvents() {
  // FltkDisplayIsOpen, unlike IsHeadless, never tries to open a display, so pumping never opens
  // one.
  if (!g_headless && FltkDisplayIsOpen()) FltkCheck();
  return !TakeQuitMessage();
}

bool WaitPlatformEvents(double maxSeconds) {
  // A quit posted before the call returns at once, without waiting.
  if (g_quitPosted) return !TakeQuitMessage();
  if (!g_headless && FltkDisplayIsOpen()) {
    FltkWait(maxSeconds);
  } else {
    // Example: 1.5 s gives 1500000000 ns and the pause {1, 500000000}; zero or negative gives no
    // pause.
    const long nanoseconds = maxSeconds > 0 ? static_cast<long>(maxSeconds * 1e9) : 0;
    timespec pause{nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    nanosleep(&pause, nullptr);
  }
  return !TakeQuitMessage();
}

void PostQuitMessage(int) { g_quitPosted = true; }

}  // namespace Orvix
