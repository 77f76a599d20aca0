// Plain top-level windows of fixed size over FLTK (the application frame's
// optional primary window).
#include <FL/Fl.H>
#include <FL/x.H>

#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/platform.h"
#include "orvix/platform/platform_fltk_widgets.h"
#include "orvix/platform/platform_internal.h"

namespace Orvix {

namespace {

// The close box only hides the window and never deletes it; DestroyFixedWindow releases it.
class OxFixedWindow : public OxWindow {
 public:
  OxFixedWindow(int width, int height, const char* title, WindowCloseHandler onClose, void* context)
      : OxWindow(width, height, nullptr), m_onClose(onClose), m_context(context) {
    // The window keeps its own copy of the title, so the caller's string need not outlive it.
    copy_label(title);
    callback(OnCloseBox, this);
  }

 private:
  static void OnCloseBox(Fl_Widget*, void* window) {
    OxFixedWindow* self = static_cast<OxFixedWindow*>(window);
    // The handler is optional, and the window hides whether or not one is set.
    if (self->m_onClose != nullptr) self->m_onClose(self->m_context);
    self->hide();
  }

  WindowCloseHandler m_onClose;
  void* m_context;
};

// Asks the window manager to keep the window above the others
// (_NET_WM_STATE_ABOVE of the EWMH conventions).
void KeepAbove(Fl_Window* window) {
  Window xid = fl_xid(window);
  // A window that has not been shown has no X window, so nothing is sent; this is why
  // CreateFixedWindow calls this after show.
  if (xid == 0) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xid;
  event.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
  event.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
  event.xclient.data.l[3] = 1;  // request from a normal application
  // EWMH state changes are requests to the window manager, sent to the root window rather than set
  // on the window itself.
  XSendEvent(fl_display, DefaultRootWindow(fl_display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(fl_display);
}

}  // namespace

HWND CreateFixedWindow(const char* title, int width, int height, bool topmost, WindowCloseHandler onClose,
                       void* context) {
  // IsHeadless tries to open the display on its first call.
  if (IsHeadless() || width <= 0 || height <= 0) return nullptr;
  OxFixedWindow* window =
      OX_NEW OxFixedWindow(width, height, title != nullptr ? title : "", onClose, context);
  window->end();
  // Equal minimum and maximum sizes keep the user from resizing the window.
  window->size_range(width, height, width, height);
  window->show();
  if (topmost) KeepAbove(window);
  return window;
}

void DestroyFixedWindow(HWND window) {
  OxFixedWindow* fixed = static_cast<OxFixedWindow*>(window);
  // The handle must come from CreateFixedWindow, because the cast assumes an OxFixedWindow.
  OX_DELETE fixed;
}

}  // namespace Orvix
