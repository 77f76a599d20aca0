// The operating-system services of the platform layer: the tick count and the
// program's module handle.
#include <dlfcn.h>
#include <time.h>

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

}  // namespace Orvix
