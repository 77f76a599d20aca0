// RendererSDL: the window. The game draws a picture of a fixed size; the
// window may have any size. Sharp pixels: the picture is shown at the largest
// whole multiple that fits, centred, with black borders, so the window's
// surface has the window's size and each frame the picture is stretched into
// it. Smooth: sdl12-compat scales the picture to fill the window itself (its
// SDL12COMPAT_SCALE_METHOD and SDL12COMPAT_WINDOW_SCALING settings), so the
// window's surface is the picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "orvix/core/logging.h"
#include "orvix/render/renderersdl.h"

namespace Orvix {

namespace {

COrvixLogger& Logger() { return CSingleton<COrvixLogger>::Instance(); }

// The largest whole multiple of the picture that fits two thirds of the
// screen's height, at least 1.
int FittingScale(int pictureHeight, int desktopHeight) {
  if (pictureHeight <= 0) return 1;
  return std::max(1, desktopHeight * 2 / 3 / pictureHeight);
}

}  // namespace

bool RendererSDL::OpenWindow(const VideoRes& mode) {
  m_pictureWidth = mode.width;
  m_pictureHeight = mode.height;
  m_bpp = mode.bpp;
  // Known only before the first video mode is set: afterwards SDL reports the
  // window's size.
  if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
    m_desktopWidth = info->current_w;
    m_desktopHeight = info->current_h;
  }
  const int scale =
      m_windowOptions.scale > 0 ? m_windowOptions.scale : FittingScale(m_pictureHeight, m_desktopHeight);
  m_windowedWidth = m_pictureWidth * scale;
  m_windowedHeight = m_pictureHeight * scale;
  char scaleText[16];
  std::snprintf(scaleText, sizeof scaleText, "%d", scale);
  setenv("SDL12COMPAT_WINDOW_SCALING", m_windowOptions.smooth ? scaleText : "1", 1);
  setenv("SDL12COMPAT_SCALE_METHOD", m_windowOptions.smooth ? "linear" : "nearest", 1);
  Logger().Log("RendererSDL: a %dx%d window (picture %dx%d at %d times, %s) on a %dx%d screen%s",
               m_windowedWidth, m_windowedHeight, m_pictureWidth, m_pictureHeight, scale,
               m_windowOptions.smooth ? "smooth" : "sharp", m_desktopWidth, m_desktopHeight,
               m_windowOptions.fullscreen ? ", filling the screen" : "");
  if (m_windowOptions.fullscreen && SetWindowMode(m_desktopWidth, m_desktopHeight, true)) return true;
  return SetWindowMode(m_windowedWidth, m_windowedHeight, false);
}

bool RendererSDL::SetWindowMode(int width, int height, bool fullscreen) {
  const bool smooth = m_windowOptions.smooth;
  const int surfaceWidth = smooth ? m_pictureWidth : width;
  const int surfaceHeight = smooth ? m_pictureHeight : height;
  const bool ownPicture = m_screen != nullptr && m_screen != m_window;
  SDL_Surface* window =
      SDL_SetVideoMode(surfaceWidth, surfaceHeight, m_bpp, fullscreen ? SDL_FULLSCREEN : SDL_RESIZABLE);
  if (window == nullptr) {
    Logger().Log("Unable to set %dx%d video: %s", surfaceWidth, surfaceHeight, SDL_GetError());
    return false;
  }
  m_window = window;
  m_windowOptions.fullscreen = fullscreen;
  m_bordersDirty = true;
  if (smooth) {
    m_screen = window;
  } else if (!ownPicture) {
    const SDL_PixelFormat* format = window->format;
    m_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, m_pictureWidth, m_pictureHeight, format->BitsPerPixel,
                                    format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (m_screen == nullptr) {
      Logger().Log("RendererSDL: no %dx%d picture: %s", m_pictureWidth, m_pictureHeight, SDL_GetError());
      return false;
    }
  }
  // A new surface is not guaranteed to be blank.
  SDL_FillRect(m_window, nullptr, 0);
  return true;
}

bool RendererSDL::ToggleFullscreen() {
  if (m_window == nullptr) return false;
  const bool toScreen = !m_windowOptions.fullscreen;
  const bool switched = toScreen ? SetWindowMode(m_desktopWidth, m_desktopHeight, true)
                                 : SetWindowMode(m_windowedWidth, m_windowedHeight, false);
  Logger().Log("RendererSDL: %s %s", switched ? "now" : "could not switch to",
               toScreen ? "filling the screen" : "in a window");
  return switched;
}

int RendererSDL::GetShownScale() const {
  if (m_window == nullptr || m_window == m_screen || m_pictureWidth <= 0 || m_pictureHeight <= 0) return 1;
  return std::max(1, std::min(m_window->w / m_pictureWidth, m_window->h / m_pictureHeight));
}

bool RendererSDL::TakeFocusLost() {
  const bool lost = m_focusLost;
  m_focusLost = false;
  return lost;
}

void RendererSDL::OnWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_ACTIVEEVENT) {
    if ((event.active.state & SDL_APPINPUTFOCUS) != 0 && event.active.gain == 0) m_focusLost = true;
    return;
  }
  // A smooth picture follows the window by itself; a sharp one needs a
  // surface of the window's new size.
  if (event.type != SDL_VIDEORESIZE || m_windowOptions.fullscreen) return;
  m_windowedWidth = event.resize.w;
  m_windowedHeight = event.resize.h;
  if (!m_windowOptions.smooth) SetWindowMode(m_windowedWidth, m_windowedHeight, false);
}

// The picture centred in the window; a window smaller than the picture shows
// its middle.
void RendererSDL::PresentPicture() {
  if (m_window == m_screen) return;
  if (m_bordersDirty) {
    SDL_FillRect(m_window, nullptr, 0);
    m_bordersDirty = false;
  }
  const int scale = GetShownScale();
  const int width = m_pictureWidth * scale;
  const int height = m_pictureHeight * scale;
  SDL_Rect shown = {static_cast<Sint16>((m_window->w - width) / 2),
                    static_cast<Sint16>((m_window->h - height) / 2), static_cast<Uint16>(width),
                    static_cast<Uint16>(height)};
  if (scale == 1)
    SDL_BlitSurface(m_screen, nullptr, m_window, &shown);
  else
    SDL_SoftStretch(m_screen, nullptr, m_window, &shown);
}

void RendererSDL::FreePicture() {
  if (m_screen != nullptr && m_screen != m_window) SDL_FreeSurface(m_screen);
  m_screen = nullptr;
  m_window = nullptr;
}

}  // namespace Orvix
