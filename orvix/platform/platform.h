// The platform layer: the only part of the engine that knows the operating
// system, the windowing toolkit and the clock. Everything above it speaks
// these interfaces. Where a display exists the window toolkit is FLTK; where
// none exists (or the program asks for headless mode) nothing is ever shown
// and nothing ever waits for a click. Dialogs are declared in dialog.h.
#pragma once

#include <cstdint>

#include "orvix/core/orvixapi.h"

namespace Orvix {

// Opaque handles in place of the Win32 ones the interfaces were written for.
using HWND = void*;
using HINSTANCE = void*;

// The program's own module handle, for its LaunchContext.
ORVIX_API HINSTANCE GetProgramInstance();

// Milliseconds from a monotonic clock as an unsigned 32-bit count that wraps
// like the original tick count.
ORVIX_API uint32_t GetTickCount();

// Tests substitute the clock; null restores the real one.
using TickSource = uint32_t (*)();
ORVIX_API void SetTickSource(TickSource source);

// The same monotonic clock in microseconds, fine enough to hold a schedule
// of 60ths of a second, which whole milliseconds cannot. While a substitute
// tick source is in place, its milliseconds times 1000, so that everything
// timed follows the one clock a test chose.
ORVIX_API uint64_t GetMicroseconds();

// Headless mode: no window toolkit, message boxes go to standard error and
// return at once. Chosen by the program, and always in force when no display
// can be opened.
ORVIX_API void SetHeadless(bool headless);
ORVIX_API bool IsHeadless();

// Whether the machine has a graphics device that draws for OpenGL (a DRI
// render node or an NVIDIA device). Without one, OpenGL is a software
// rasteriser, and a picture shown through it costs several times the CPU of
// SDL's own software path.
ORVIX_API bool HasGraphicsDevice();

enum MessageBoxIcon { MB_OK = 0, MB_ICONERROR = 0x10, MB_ICONINFORMATION = 0x40 };

// A modal box with one OK button; returns when the user closed it. Headless:
// "[caption] text" on standard error, and returns at once.
ORVIX_API void MessageBoxA(HWND owner, const char* text, const char* caption, int icon);

// A modal box with the text and one button per choice (1 to 3, the first
// pressed by Enter); returns the index of the button pressed, or -1 when the
// box was closed without one. Headless: "[caption] text" on standard error,
// and -1 at once: the caller decides without a player.
ORVIX_API int ChoiceBoxA(HWND owner, const char* text, const char* caption, int icon,
                         const char* const* buttons, int buttonCount);

// Runs the window toolkit's pending events and returns; never waits. Returns
// false when it took a quit message posted by PostQuitMessage (the message is
// consumed, as GetMessage does), true otherwise.
ORVIX_API bool PumpPlatformEvents();

// Like PumpPlatformEvents, but first waits up to maxSeconds for an event, so
// that a loop around a dialog does not spin.
ORVIX_API bool WaitPlatformEvents(double maxSeconds);

// Queues the quit message for the next pump.
ORVIX_API void PostQuitMessage(int exitCode);

// A plain top-level window of fixed client size that cannot be resized; the
// close box calls onClose (which may not destroy the window itself) and hides
// the window. Null when headless or when the window cannot be made.
using WindowCloseHandler = void (*)(void* context);
ORVIX_API HWND CreateFixedWindow(const char* title, int width, int height, bool topmost,
                                 WindowCloseHandler onClose, void* context);
ORVIX_API void DestroyFixedWindow(HWND window);

}  // namespace Orvix
