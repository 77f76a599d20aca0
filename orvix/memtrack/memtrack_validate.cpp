// Checks of the memory tracker: guard words of one block or of all blocks,
// the unit dump that accompanies every complaint, and the memory log the
// complaints go to.
#include "orvix/memtrack/memtrack_tracker.h"

#if PRAEL_MEMTRACK

#include <cstdarg>
#include <cstring>

namespace Orvix::Mem {

namespace {

// Checked on every release: two 64-bit compares per guard.
bool WordsEqual(const unsigned char* at, uint32_t word) {
  // Written as two fixed 8-byte comparisons, which holds only while each guard is exactly 16
  // bytes.
  static_assert(kGuardBytes == 16, "a guard is two 64-bit words");
  const uint64_t pair = (static_cast<uint64_t>(word) << 32) | word;
  uint64_t first;
  uint64_t second;
  // memcpy rather than a pointer load because the postfix guard follows the caller's bytes and can
  // start at any address.
  std::memcpy(&first, at, 8);
  std::memcpy(&second, at + 8, 8);
  return first == pair && second == pair;
}

}  // namespace

// The log is opened and closed for every line so that nothing is lost when
// the program dies right after a complaint.
void MemoryTracker::Log(const char* format, ...) {
  // The previous run's log is removed on the first line written, not at start-up.
  CleanupLogOnFirstRun();
  char line[2048];
  va_list args;
  va_start(args, format);
  // A line longer than 2047 characters is cut short by vsnprintf.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::FILE* file = std::fopen(m_files.memoryLog, "ab");
  // Without the file the line is lost; the debugger break is the only sign.
  if (file == nullptr) {
    BreakIntoDebugger();
    return;
  }
  std::fprintf(file, "%s\r\n", line);
  std::fclose(file);
}

void MemoryTracker::CleanupLogOnFirstRun() {
  if (!m_options.cleanupLogOnFirstRun) return;
  std::remove(m_files.memoryLog);
  m_options.cleanupLogOnFirstRun = false;
}

bool MemoryTracker::PlaceReportsIn(const char* folder) {
  // snprintf returns the length it needed, so a result at or beyond the buffer size means the path
  // was cut; folder "/tmp/run" with "log.txt" gives "/tmp/run/log.txt".
  const int memoryLog =
      std::snprintf(m_memoryLogPath, sizeof m_memoryLogPath, "%s/%s", folder, m_files.memoryLog);
  const int leakReport =
      std::snprintf(m_leakReportPath, sizeof m_leakReportPath, "%s/%s", folder, m_files.leakReport);
  if (memoryLog < 0 || static_cast<size_t>(memoryLog) >= sizeof m_memoryLogPath || leakReport < 0 ||
      static_cast<size_t>(leakReport) >= sizeof m_leakReportPath)
    return false;
  // Only after both paths fit do the names change to the composed buffers.
  m_files = {m_memoryLogPath, m_leakReportPath};
  return true;
}

// Seven log lines, each opening and closing the log file, so a dump survives a crash partway
// through.
void MemoryTracker::DumpUnit(const AllocUnit* unit, const char* indent) {
  char reportedAddress[32];
  char actualAddress[32];
  char reportedSize[64];
  char actualSize[64];
  FormatAddress(unit->reportedAddress, reportedAddress, sizeof reportedAddress);
  FormatAddress(unit->actualAddress, actualAddress, sizeof actualAddress);
  FormatSize(unit->reportedSize, reportedSize, sizeof reportedSize);
  FormatSize(unit->actualSize, actualSize, sizeof actualSize);
  Log("%sAddress (reported): %s", indent, reportedAddress);
  Log("%sAddress (actual)  : %s", indent, actualAddress);
  Log("%sSize (reported)   : 0x%08X (%s)", indent, unit->reportedSize, reportedSize);
  Log("%sSize (actual)     : 0x%08X (%s)", indent, unit->actualSize, actualSize);
  Log("%sOwner             : %s(%d)::%s", indent, unit->SourceFileName(), unit->sourceLine,
      unit->sourceFunction);
  Log("%sAllocation type   : %s", indent, AllocationTypeName(unit->allocationType));
  Log("%sAllocation number : %d", indent, unit->allocationNumber);
}

bool MemoryTracker::CheckGuards(const AllocUnit* unit) {
  const auto* prefix = static_cast<const unsigned char*>(unit->actualAddress);
  const auto* postfix = static_cast<const unsigned char*>(unit->reportedAddress) + unit->reportedSize;
  // Both guards are read before either is reported, so a block damaged at both ends gets two
  // complaints.
  const bool underrun = !WordsEqual(prefix, kPrefixPattern);
  const bool overrun = !WordsEqual(postfix, kPostfixPattern);
  if (underrun) {
    Log("A memory allocation unit was corrupt because of an underrun:");
    DumpUnit(unit, "  ");
    BreakIntoDebugger();
  }
  if (overrun) {
    Log("A memory allocation unit was corrupt because of an overrun:");
    DumpUnit(unit, "  ");
    BreakIntoDebugger();
  }
  return !underrun && !overrun;
}

bool MemoryTracker::CheckAllGuards() {
  int failures = 0;
  uint64_t found = 0;
  // Counting units while walking every chain catches units lost from the table as well as damaged
  // guards.
  for (AllocUnit* head : m_buckets) {
    for (AllocUnit* unit = head; unit != nullptr; unit = unit->next) {
      ++found;
      if (!CheckGuards(unit)) ++failures;
    }
  }
  // A count mismatch adds one failure on top of any damaged units.
  if (found != m_stats.totalAllocUnitCount) {
    Log("Memory tracking hash table corrupt!");
    ++failures;
  }
  if (failures > 0) {
    BreakIntoDebugger();
    Log("While validting all allocation units, %d allocation unit(s) were found to have problems", failures);
  }
  return failures == 0;
}

bool MemoryTracker::ValidateUnit(const void* reportedAddress) {
  Lock lock(*this);
  const AllocUnit* unit = Find(reportedAddress);
  // An untracked address gives false without any log line or break.
  return unit != nullptr && CheckGuards(unit);
}

bool MemoryTracker::ValidateAll() {
  Lock lock(*this);
  return CheckAllGuards();
}

uint32_t MemoryTracker::UnusedBytes(const AllocUnit* unit) const {
  const auto* reported = static_cast<const unsigned char*>(unit->reportedAddress);
  uint32_t unused = 0;
  // Whole 4-byte words from the start only; 10 bytes checks offsets 0 and 4, and the last two
  // bytes never count. A word the caller wrote that equals the pattern also counts, and a randomly
  // wiped word never matches unless by chance.
  for (uint32_t offset = 0; offset + 4 <= unit->reportedSize; offset += 4) {
    uint32_t word;
    std::memcpy(&word, reported + offset, 4);
    if (word == kUnusedPattern) unused += 4;
  }
  return unused;
}

}  // namespace Orvix::Mem

#endif
