// The operating-system services of the platform layer: the tick count, the
// program's module handle and what the machine has for drawing.
#include <dirent.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include "orvix/platform/platform.h"

namespace Orvix {

namespace {

TickSource g_tickSource = nullptr;

uint64_t MonotonicMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Truncation to 32 bits is the point: the count wraps like the original.
uint32_t MonotonicMilliseconds() { return static_cast<uint32_t>(MonotonicMicroseconds() / 1000u); }

}  // namespace

HINSTANCE GetProgramInstance() {
  // The handle of the main program is already loaded; RTLD_NOLOAD only looks
  // it up.
  return dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
}

uint32_t GetTickCount() { return g_tickSource ? g_tickSource() : MonotonicMilliseconds(); }

void SetTickSource(TickSource source) { g_tickSource = source; }

uint64_t GetMicroseconds() {
  return g_tickSource ? static_cast<uint64_t>(g_tickSource()) * 1000u : MonotonicMicroseconds();
}

bool HasGraphicsDevice() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;
  DIR* devices = opendir("/dev/dri");
  if (devices == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(devices)) {
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
      found = true;
      break;
    }
  }
  closedir(devices);
  return found;
}

}  // namespace Orvix
