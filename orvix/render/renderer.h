// The renderer interface the application frame owns and steps each frame.
#pragma once

#include "orvix/core/orvixapi.h"
#include "orvix/platform/platform.h"

namespace Orvix {

struct VideoRes {
  int width;
  int height;
  int bpp;
};

// How a window shows the picture of a VideoRes.
struct WindowOptions {
  int scale = 0;            // the first window's whole multiple; 0 picks one that fits the screen
  bool fullscreen = false;  // start filling the screen
  bool smooth = false;      // fill the window, filtered, instead of whole multiples with black borders
};

class ORVIX_API IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual bool Initialize(HWND window, VideoRes* mode) = 0;
  virtual void Shutdown() = 0;
  virtual void StepFrame() = 0;
  virtual bool PageFlip() = 0;
  virtual bool ClearScreen() = 0;
};

}  // namespace Orvix
