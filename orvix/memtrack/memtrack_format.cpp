// Texts of the memory tracker: type names, sizes, addresses and owners as the
// log and the reports print them.
#include "orvix/memtrack/memtrack_tracker.h"

#if PRAEL_MEMTRACK

#include <cinttypes>
#include <cstring>

namespace Orvix::Mem {

const char* AllocationTypeName(int32_t type) {
  static const char* const kNames[] = {"Unknown", "new",    "new[]",    "malloc", "calloc",
                                       "realloc", "delete", "delete[]", "free"};
  // The table is indexed by the type's value; anything outside it, negative values included, reads
  // as "Unknown".
  if (type < 0 || type >= static_cast<int32_t>(sizeof kNames / sizeof kNames[0])) return kNames[0];
  return kNames[type];
}

// For 1234567 there are seven digits and a comma goes before positions 1 and 4, where 6 and 3
// digits remain, giving "1,234,567". The largest 64-bit value has 20 digits and 6 commas, well
// within grouped.
void FormatWithSeparators(uint64_t value, char* out, std::size_t outSize) {
  char digits[32];
  const int count = std::snprintf(digits, sizeof digits, "%" PRIu64, value);
  char grouped[48];
  std::size_t length = 0;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && (count - i) % 3 == 0) grouped[length++] = ',';
    grouped[length++] = digits[i];
  }
  grouped[length] = '\0';
  std::snprintf(out, outSize, "%s", grouped);
}

void FormatSize(uint64_t size, char* out, std::size_t outSize) {
  char number[48];
  FormatWithSeparators(size, number, sizeof number);
  // Up to 1024 bytes the size is shown in bytes; 2048 shows as "2,048 (   2.00K)", and exactly
  // 1048576 still shows as 1024.00K. The padding after "bytes" keeps all three forms the same
  // width.
  if (size <= 1024) {
    std::snprintf(out, outSize, "%10s bytes     ", number);
  } else if (size <= 1048576) {
    std::snprintf(out, outSize, "%10s (%7.2fK)", number, static_cast<double>(size) / 1024.0);
  } else {
    std::snprintf(out, outSize, "%10s (%7.2fM)", number, static_cast<double>(size) / 1048576.0);
  }
}

void FormatAddress(const void* address, char* out, std::size_t outSize) {
  // At least eight hex digits, zero-padded; wider addresses print in full.
  std::snprintf(out, outSize, "0x%08" PRIxPTR, reinterpret_cast<uintptr_t>(address));
}

const char* StripDirectory(const char* path) {
  if (path == nullptr) return "??";
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  const char* last = slash;
  // Whichever separator comes last wins, so both Unix and Windows paths reduce to the file name.
  if (backslash != nullptr && (last == nullptr || backslash > last)) last = backslash;
  return last != nullptr ? last + 1 : path;
}

void FormatOwner(const char* file, int line, const char* function, char* out, std::size_t outSize) {
  // The line is zero-padded to five digits, for example "image.cpp(00042)::Load".
  std::snprintf(out, outSize, "%s(%05d)::%s", StripDirectory(file), line,
                function != nullptr ? function : "??");
}

}  // namespace Orvix::Mem

#endif
