// The memory tracker's bookkeeping: allocation, release and reallocation of
// tracked blocks, the unit reservoir, the address hash and the statistics.
#include "orvix/memtrack/memtrack_tracker.h"

#if PRAEL_MEMTRACK

#include <bit>
#include <cstdlib>
#include <cstring>

namespace Orvix::Mem {

static_assert(std::endian::native == std::endian::little,
              "the fill patterns and guard words are written as little-endian words");

namespace {

// Sizes are kept in 32 bits; a larger request cannot be tracked and is
// treated as exhausted memory rather than truncated.
constexpr std::size_t kLargestRequest = UINT32_MAX - 2 * kGuardBytes;

// Drops the low four bits so addresses 16 bytes apart land in neighbouring buckets, then masks
// with kHashBuckets - 1, which needs a power of two: 0x12340 becomes 0x1234 & 0xFFF = 0x234,
// bucket 564.
unsigned BucketOf(const void* reportedAddress) {
  return static_cast<unsigned>((reinterpret_cast<uintptr_t>(reportedAddress) >> 4) & (kHashBuckets - 1));
}

bool IsCAllocation(AllocationType type) {
  return type == ALLOC_MALLOC || type == ALLOC_CALLOC || type == ALLOC_REALLOC;
}

// ALLOC_UNKNOWN accepts any allocation; delete pairs only with new, delete[] with new[], and free
// with malloc, calloc or realloc; any other release type is a mismatch.
bool ReleaseMatches(AllocationType allocated, AllocationType released) {
  switch (released) {
    case ALLOC_UNKNOWN:
      return true;
    case ALLOC_DELETE:
      return allocated == ALLOC_NEW;
    case ALLOC_DELETE_ARRAY:
      return allocated == ALLOC_NEW_ARRAY;
    case ALLOC_FREE:
      return IsCAllocation(allocated);
    default:
      return false;
  }
}

const char* OwnerText(const char* text) { return text == nullptr || text[0] == '\0' ? "??" : text; }

void FillOwner(AllocUnit* unit, const Owner& owner) {
  unit->sourceFile = OwnerText(owner.file);
  unit->sourceFunction = OwnerText(owner.function);
  unit->sourceLine = owner.line;
}

// Every fresh and every released block is filled, and the guards are written
// for every block: whole 64-byte pieces for the bulk, 64-bit stores below
// that, and only fixed-size copies, which the compiler turns into plain
// stores rather than calls.
void WriteWords(unsigned char* to, std::size_t bytes, uint32_t word) {
  // The word repeated in both halves of a 64-bit value, so each 8-byte store writes the pattern
  // twice.
  const uint64_t pair = (static_cast<uint64_t>(word) << 32) | word;
  std::size_t i = 0;
  // For 70 bytes: one 64-byte piece leaves i at 64, the 8-byte loop stops because 72 > 70, one
  // 4-byte word brings i to 68, and the last two bytes are the word's two lowest bytes.
  if (bytes >= 64) {
    uint64_t piece[8];
    for (uint64_t& part : piece) part = pair;
    for (; i + sizeof piece <= bytes; i += sizeof piece) std::memcpy(to + i, piece, sizeof piece);
  }
  for (; i + 8 <= bytes; i += 8) std::memcpy(to + i, &pair, 8);
  // The tail starts on a word boundary of the pattern, so its bytes are the
  // pattern's low bytes first.
  if (i + 4 <= bytes) {
    std::memcpy(to + i, &word, 4);
    i += 4;
  }
  for (uint32_t rest = word; i < bytes; ++i, rest >>= 8) to[i] = static_cast<unsigned char>(rest);
}

}  // namespace

const char* AllocUnit::SourceFileName() const { return OwnerText(StripDirectory(sourceFile)); }

// Allocate, Release and Reallocate may be passed CurrentOwner(), reading these fields; each
// request that succeeds resets them.
void MemoryTracker::SetOwner(const char* file, int line, const char* function) {
  m_owner = {file, line, function};
}

void MemoryTracker::ForgetOwner() {
  Lock lock(*this);
  ResetOwner();
}

void* MemoryTracker::Allocate(const Owner& owner, AllocationType type, std::size_t size, bool madeByLibrary) {
  Lock lock(*this);
  // Counted before anything can fail, so request numbers count attempts, and a failed request
  // still uses up a number.
  const int32_t request = static_cast<int32_t>(++m_requestCounter);
  if (m_options.alwaysLogAll) {
    char ownerText[160];
    char sizeText[64];
    FormatOwner(owner.file, owner.line, owner.function, ownerText, sizeof ownerText);
    FormatSize(size, sizeText, sizeof sizeText);
    Log("%05d %-40s %8s            : %s", request, ownerText, AllocationTypeName(type), sizeText);
  }
  // Zero means no break, and is never a request number once the counter starts above it.
  if (m_breakOnRequest != 0 && request == m_breakOnRequest) BreakIntoDebugger();

  // A unit is taken before the block so that a failure here throws before any system memory is
  // held; a failed malloc hands the unit straight back.
  AllocUnit* unit = TakeUnit();
  // The size check keeps size + 2 * kGuardBytes from overflowing and keeps actualSize within 32
  // bits; an oversized request takes the same out-of-memory path as a failed malloc.
  void* block = size <= kLargestRequest ? std::malloc(size + 2 * kGuardBytes) : nullptr;
  if (block == nullptr) {
    ReturnUnit(unit);
    throw TrackerError("Request for allocation failed. Out of memory.");
  }

  unit->reportedSize = static_cast<uint32_t>(size);
  unit->actualSize = unit->reportedSize + 2 * kGuardBytes;
  unit->actualAddress = block;
  unit->reportedAddress = static_cast<unsigned char*>(block) + kGuardBytes;
  unit->allocationType = type;
  unit->allocationNumber = request;
  unit->madeByLibrary = madeByLibrary;
  FillOwner(unit, owner);
  Insert(unit);
  AddToTotals(unit->reportedSize, unit->actualSize);
  ++m_stats.accumulatedAllocUnitCount;
  ++m_stats.totalAllocUnitCount;
  if (m_stats.totalAllocUnitCount > m_stats.peakAllocUnitCount)
    m_stats.peakAllocUnitCount = m_stats.totalAllocUnitCount;

  // The fill comes before the guards and before calloc's zeroing, so a calloc block ends up all
  // zero and UnusedBytes finds no fresh-fill words in it.
  Wipe(unit, kUnusedPattern, 0);
  WriteGuards(unit);
  if (type == ALLOC_CALLOC) std::memset(unit->reportedAddress, 0, unit->reportedSize);

  if (m_options.alwaysValidateAll) CheckAllGuards();
  if (m_options.alwaysLogAll) {
    char address[32];
    FormatAddress(unit->reportedAddress, address, sizeof address);
    Log("%65sOK: %s (hash: %u)", "", address, BucketOf(unit->reportedAddress));
  }
  // Reset only after FillOwner copied the owner's pointers, since owner may be a reference to
  // m_owner itself.
  ResetOwner();
  return unit->reportedAddress;
}

void MemoryTracker::Release(const Owner& owner, AllocationType type, void* address) {
  // Null returns before the lock and before any logging, so freeing null leaves no trace.
  if (address == nullptr) return;
  Lock lock(*this);
  if (m_options.alwaysLogAll) {
    char ownerText[160];
    char addressText[32];
    FormatOwner(owner.file, owner.line, owner.function, ownerText, sizeof ownerText);
    FormatAddress(address, addressText, sizeof addressText);
    Log("      %-40s %8s(%s)", ownerText, AllocationTypeName(type), addressText);
  }
  AllocUnit* unit = Find(address);
  // FailUntracked never returns, so unit is non-null below.
  if (unit == nullptr) FailUntracked("Request to deallocate RAM that was never allocated");

  // Damaged guards and a mismatched release are logged and break, but the release still completes.
  CheckGuards(unit);
  if (!ReleaseMatches(unit->allocationType, type)) {
    Log("A memory allocation unit was released with %s but allocated with %s:", AllocationTypeName(type),
        AllocationTypeName(unit->allocationType));
    DumpUnit(unit, "  ");
    BreakIntoDebugger();
  }
  if (unit->breakOnDealloc) BreakIntoDebugger();

  // The guards go back to the system allocator with the block: only the
  // caller's bytes are filled.
  Wipe(unit, kReleasedPattern, 0);
  // Remove needs only the unit's reportedAddress to find its bucket, not the block's memory, so
  // freeing first does no harm.
  std::free(unit->actualAddress);
  Remove(unit);
  // Only the running totals shrink; peaks and accumulated figures keep what they recorded.
  m_stats.totalReportedMemory -= unit->reportedSize;
  m_stats.totalActualMemory -= unit->actualSize;
  --m_stats.totalAllocUnitCount;
  // Removed from its bucket first, because the free chain reuses the unit's next field.
  ReturnUnit(unit);
  ResetOwner();

  if (m_options.alwaysValidateAll) CheckAllGuards();
  // During teardown each release rewrites the leak report with the lock still held.
  if (m_staticTeardown) WriteLeakReportLocked();
}

void* MemoryTracker::Reallocate(const Owner& owner, void* address, std::size_t size) {
  // Handled before taking the lock: Allocate takes it itself and the spin lock is not reentrant,
  // so taking it here first would never return.
  if (address == nullptr) return Allocate(owner, ALLOC_REALLOC, size);
  Lock lock(*this);
  const int32_t request = static_cast<int32_t>(++m_requestCounter);
  if (m_options.alwaysLogAll) {
    char ownerText[160];
    char addressText[32];
    char sizeText[64];
    FormatOwner(owner.file, owner.line, owner.function, ownerText, sizeof ownerText);
    FormatAddress(address, addressText, sizeof addressText);
    FormatSize(size, sizeText, sizeof sizeText);
    Log("%05d %-40s %8s(%s): %s", request, ownerText, AllocationTypeName(ALLOC_REALLOC), addressText,
        sizeText);
  }
  AllocUnit* unit = Find(address);
  if (unit == nullptr) FailUntracked("Request to reallocate RAM that was never allocated");

  CheckGuards(unit);
  // A realloc of a new or new[] block is logged and breaks, then goes ahead anyway.
  if (!IsCAllocation(unit->allocationType)) {
    Log("A memory allocation unit was reallocated with %s but allocated with %s:",
        AllocationTypeName(ALLOC_REALLOC), AllocationTypeName(unit->allocationType));
    DumpUnit(unit, "  ");
    BreakIntoDebugger();
  }
  if (unit->breakOnRealloc) BreakIntoDebugger();

  // On failure realloc leaves the old block in place, so the unit stays tracked unchanged and the
  // owner is kept for a retry.
  void* block = size <= kLargestRequest ? std::realloc(unit->actualAddress, size + 2 * kGuardBytes) : nullptr;
  if (block == nullptr) {
    throw TrackerError("Request for reallocation failed. Out of memory.");
  }

  const uint32_t oldReportedSize = unit->reportedSize;
  const uint32_t oldActualSize = unit->actualSize;
  void* const newReportedAddress = static_cast<unsigned char*>(block) + kGuardBytes;
  const bool moved = newReportedAddress != unit->reportedAddress;
  // Remove finds a head unit's bucket from reportedAddress, so it must run while the unit still
  // holds the old address.
  if (moved) Remove(unit);
  unit->reportedSize = static_cast<uint32_t>(size);
  unit->actualSize = unit->reportedSize + 2 * kGuardBytes;
  unit->actualAddress = block;
  unit->reportedAddress = newReportedAddress;
  // The unit becomes a realloc block whatever it was, so a later free matches and a later delete
  // does not.
  unit->allocationType = ALLOC_REALLOC;
  unit->allocationNumber = request;
  FillOwner(unit, owner);
  if (moved) Insert(unit);

  // From 100 to 150 reported bytes: totals move by -100 and +150; accumulated gains 150 in
  // AddToTotals and loses min(100, 150) = 100, a net 50. Shrinking to 60 gains 60 and loses 60, so
  // nothing.
  m_stats.totalReportedMemory -= oldReportedSize;
  m_stats.totalActualMemory -= oldActualSize;
  AddToTotals(unit->reportedSize, unit->actualSize);
  // Only growth counts as newly handed-out memory; AddToTotals counted it all.
  m_stats.accumulatedReportedMemory -= std::min(oldReportedSize, unit->reportedSize);
  m_stats.accumulatedActualMemory -= std::min(oldActualSize, unit->actualSize);

  // Fills only bytes beyond the old size; realloc kept the old content, and a shrink fills
  // nothing.
  Wipe(unit, kUnusedPattern, oldReportedSize);
  // The postfix guard now sits after the new size, so both guards are rewritten and then checked
  // at once.
  WriteGuards(unit);
  CheckGuards(unit);
  if (m_options.alwaysLogAll) {
    char addressText[32];
    FormatAddress(unit->reportedAddress, addressText, sizeof addressText);
    Log("%65sOK: %s (hash: %u)", "", addressText, BucketOf(unit->reportedAddress));
  }
  ResetOwner();
  return unit->reportedAddress;
}

void MemoryTracker::FailUntracked(const char* text) {
  Log("%s", text);
  BreakIntoDebugger();
  ResetOwner();
  throw TrackerError(text);
}

const AllocUnit* MemoryTracker::FindUnit(const void* reportedAddress) {
  Lock lock(*this);
  return Find(reportedAddress);
}

Statistics MemoryTracker::GetStatistics() {
  Lock lock(*this);
  return m_stats;
}

bool MemoryTracker::SetBreakOnDealloc(const void* reportedAddress, bool enabled) {
  Lock lock(*this);
  AllocUnit* unit = Find(reportedAddress);
  if (unit == nullptr) return false;
  unit->breakOnDealloc = enabled;
  return true;
}

bool MemoryTracker::SetBreakOnRealloc(const void* reportedAddress, bool enabled) {
  Lock lock(*this);
  AllocUnit* unit = Find(reportedAddress);
  if (unit == nullptr || !IsCAllocation(unit->allocationType)) return false;
  unit->breakOnRealloc = enabled;
  return true;
}

AllocUnit* MemoryTracker::TakeUnit() {
  if (m_reservoir == nullptr) {
    // calloc zeroes the units, so the last unit's next is already null when the loop below links
    // the others.
    auto* block = static_cast<AllocUnit*>(std::calloc(kUnitsPerReservoirBlock, sizeof(AllocUnit)));
    if (block == nullptr) throw TrackerError("Unable to allocate RAM for internal memory tracking data");
    // Every block is recorded so FreeReservoir can give it back; the record array starts at 16
    // entries and doubles when full.
    if (m_reservoirBlockCount == m_reservoirBlockCapacity) {
      const std::size_t capacity = m_reservoirBlockCapacity == 0 ? 16 : m_reservoirBlockCapacity * 2;
      auto* blocks = static_cast<AllocUnit**>(std::realloc(m_reservoirBlocks, capacity * sizeof(AllocUnit*)));
      if (blocks == nullptr) {
        // The new block is not yet recorded or linked, so it is freed here rather than lost.
        std::free(block);
        throw TrackerError("Unable to allocate RAM for internal memory tracking data");
      }
      m_reservoirBlocks = blocks;
      m_reservoirBlockCapacity = capacity;
    }
    m_reservoirBlocks[m_reservoirBlockCount++] = block;
    for (unsigned i = 0; i + 1 < kUnitsPerReservoirBlock; ++i) block[i].next = &block[i + 1];
    m_reservoir = block;
  }
  AllocUnit* unit = m_reservoir;
  m_reservoir = unit->next;
  // Allocate and Reallocate set every other field.
  unit->breakOnDealloc = false;
  unit->breakOnRealloc = false;
  return unit;
}

// The unit's fields are set again when it is taken.
void MemoryTracker::ReturnUnit(AllocUnit* unit) {
  unit->next = m_reservoir;
  m_reservoir = unit;
}

// Only called when no unit is live: every unit is then on the free chain.
void MemoryTracker::FreeReservoir() {
  // Frees the record array too and zeroes the counts, so the next TakeUnit starts over from an
  // empty reservoir.
  for (std::size_t i = 0; i < m_reservoirBlockCount; ++i) std::free(m_reservoirBlocks[i]);
  std::free(m_reservoirBlocks);
  m_reservoirBlocks = nullptr;
  m_reservoirBlockCount = 0;
  m_reservoirBlockCapacity = 0;
  m_reservoir = nullptr;
}

AllocUnit* MemoryTracker::Find(const void* reportedAddress) const {
  // Scans one bucket's chain comparing reported addresses; an address inside a block or off by a
  // guard is not found.
  for (AllocUnit* unit = m_buckets[BucketOf(reportedAddress)]; unit != nullptr; unit = unit->next) {
    if (unit->reportedAddress == reportedAddress) return unit;
  }
  return nullptr;
}

void MemoryTracker::Insert(AllocUnit* unit) {
  // Pushes onto the front of the chain, so the newest unit in a bucket is found first.
  AllocUnit*& head = m_buckets[BucketOf(unit->reportedAddress)];
  unit->prev = nullptr;
  unit->next = head;
  if (head != nullptr) head->prev = unit;
  head = unit;
}

void MemoryTracker::Remove(AllocUnit* unit) {
  if (unit->prev != nullptr) {
    unit->prev->next = unit->next;
  } else {
    m_buckets[BucketOf(unit->reportedAddress)] = unit->next;
  }
  if (unit->next != nullptr) unit->next->prev = unit->prev;
  unit->next = nullptr;
  unit->prev = nullptr;
}

// Peaks are compared after each addition, so a peak is the highest total ever reached; accumulated
// figures only grow here.
void MemoryTracker::AddToTotals(uint64_t reported, uint64_t actual) {
  m_stats.totalReportedMemory += reported;
  m_stats.totalActualMemory += actual;
  if (m_stats.totalReportedMemory > m_stats.peakReportedMemory)
    m_stats.peakReportedMemory = m_stats.totalReportedMemory;
  if (m_stats.totalActualMemory > m_stats.peakActualMemory)
    m_stats.peakActualMemory = m_stats.totalActualMemory;
  m_stats.accumulatedReportedMemory += reported;
  m_stats.accumulatedActualMemory += actual;
}

uint32_t MemoryTracker::WipeWord(uint32_t pattern) {
  // Without randomWipe the pattern itself is returned; with it the pattern is ignored and each
  // call yields the next state, one word per wipe, repeated across the block.
  if (!m_options.randomWipe) return pattern;
  // xorshift32: the game's own rand() sequence must not be disturbed.
  m_randomState ^= m_randomState << 13;
  m_randomState ^= m_randomState >> 17;
  m_randomState ^= m_randomState << 5;
  return m_randomState;
}

void MemoryTracker::Wipe(AllocUnit* unit, uint32_t pattern, uint32_t fromOffset) {
  auto* reported = static_cast<unsigned char*>(unit->reportedAddress);
  // Skips a fromOffset at or beyond the end, e.g. a realloc that shrinks, and when wiping is off
  // WipeWord is not called, so the random state does not advance.
  if (m_options.alwaysWipeAll && fromOffset < unit->reportedSize) {
    WriteWords(reported + fromOffset, unit->reportedSize - fromOffset, WipeWord(pattern));
  }
}

void MemoryTracker::WriteGuards(AllocUnit* unit) {
  // The prefix fills the first kGuardBytes of the system block; the postfix starts right after the
  // caller's last byte, at any alignment.
  WriteWords(static_cast<unsigned char*>(unit->actualAddress), kGuardBytes, kPrefixPattern);
  WriteWords(static_cast<unsigned char*>(unit->reportedAddress) + unit->reportedSize, kGuardBytes,
             kPostfixPattern);
}

void MemoryTracker::BeginStaticTeardown() {
  Lock lock(*this);
  // The flag is set before the first report so every later release rewrites it.
  m_staticTeardown = true;
  WriteLeakReportLocked();
}

}  // namespace Orvix::Mem

#endif
