// The memory tracker as a program meets it: the replaced global operators and
// the tagged C allocations of this test program's own tracker.
#include "orvix/memtrack/memtrack.h"

#if PRAEL_MEMTRACK

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "orvix/memtrack/memtrack_tracker.h"
#include "tests/common/temp_dir.h"

namespace {

using Orvix::Mem::AllocUnit;
using Orvix::Mem::CurrentTracker;

// A block the compiler cannot prove unused: a new-expression whose result is
// never read may be left out altogether.
void KeepAlive(const void* block) { asm volatile("" : : "g"(block) : "memory"); }

// Copies the whole block as the tracker laid it out, guards included, starting at actualAddress;
// an address the tracker does not know gives an empty vector, so the size checks fail instead of
// reading stray memory.
std::vector<unsigned char> ActualBytes(const void* reported) {
  const AllocUnit* unit = CurrentTracker().FindUnit(reported);
  if (unit == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(unit->actualAddress);
  return std::vector<unsigned char>(bytes, bytes + unit->actualSize);
}

// Repeats the word and then truncates, so a length that is not a multiple of the word ends in a
// partial word, as the fill of a 10-byte block does.
std::vector<unsigned char> Repeat(std::initializer_list<unsigned char> word, size_t bytes) {
  std::vector<unsigned char> out;
  while (out.size() < bytes) out.insert(out.end(), word);
  out.resize(bytes);
  return out;
}

// Half-open range [from, to) of the copied bytes.
std::vector<unsigned char> Slice(const std::vector<unsigned char>& bytes, size_t from, size_t to) {
  return std::vector<unsigned char>(bytes.begin() + static_cast<long>(from),
                                    bytes.begin() + static_cast<long>(to));
}

}  // namespace

TEST(MemTrackBlock, NewOfTenBytesIsGuardedAndFilledWithTheUnusedPattern) {
  // Taken first so the final check holds whatever else is live.
  const uint64_t liveBefore = Orvix::Mem::MemoryStatistics().totalAllocUnitCount;
  void* block = ::operator new(10);
  const AllocUnit* unit = CurrentTracker().FindUnit(block);
  ASSERT_NE(unit, nullptr);
  // 42 = 16 leading guard bytes + 10 reported + 16 trailing guard bytes, and the caller's address
  // sits right after the leading guard.
  EXPECT_EQ(unit->actualSize, 42u);
  EXPECT_EQ(unit->reportedSize, 10u);
  EXPECT_EQ(static_cast<unsigned char*>(unit->actualAddress) + 16, block);
  EXPECT_EQ(unit->allocationType, Orvix::Mem::ALLOC_NEW);

  {
    const std::vector<unsigned char> bytes = ActualBytes(block);
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(Slice(bytes, 0, 16), Repeat({0x0D, 0xF0, 0xAD, 0xBA}, 16));
    // The ten usable bytes take two whole words and the first half of a third, which bytes 24 and
    // 25 check.
    EXPECT_EQ(Slice(bytes, 16, 26), Repeat({0xCE, 0xFA, 0xED, 0xFE}, 10));
    EXPECT_EQ(bytes[24], 0xCE);
    EXPECT_EQ(bytes[25], 0xFA);
    EXPECT_EQ(Slice(bytes, 26, 42), Repeat({0xDE, 0xC0, 0xAD, 0xDE}, 16));
  }
  ::operator delete(block);
  // Deleting removes the unit and brings the live count back.
  EXPECT_EQ(Orvix::Mem::MemoryStatistics().totalAllocUnitCount, liveBefore);
}

TEST(MemTrackBlock, CallocZeroesAndReallocFillsOnlyTheGrowth) {
  auto* zeroed = static_cast<unsigned char*>(OX_CALLOC(3, 5));
  ASSERT_NE(zeroed, nullptr);
  // The 3 × 5 = 15 bytes right after the 16-byte leading guard must all be zero, not the unused
  // pattern.
  EXPECT_EQ(Slice(ActualBytes(zeroed), 16, 31), std::vector<unsigned char>(15, 0));
  OX_FREE(zeroed);

  auto* grown = static_cast<unsigned char*>(OX_MALLOC(4));
  ASSERT_NE(grown, nullptr);
  std::memcpy(grown, "abcd", 4);
  grown = static_cast<unsigned char*>(OX_REALLOC(grown, 4000));
  ASSERT_NE(grown, nullptr);
  const std::vector<unsigned char> bytes = ActualBytes(grown);
  // 4032 = 4000 + 32 guard bytes; the four copied bytes sit at 16 to 19, and only the 3996 added
  // bytes, from 20 up to 4016, get the unused fill.
  ASSERT_EQ(bytes.size(), 4032u);
  EXPECT_EQ(std::memcmp(grown, "abcd", 4), 0);
  EXPECT_EQ(Slice(bytes, 20, 4016), Repeat({0xCE, 0xFA, 0xED, 0xFE}, 3996));
  EXPECT_EQ(Slice(bytes, 4016, 4032), Repeat({0xDE, 0xC0, 0xAD, 0xDE}, 16));
  // The unit now records realloc, not malloc, as how it was made.
  EXPECT_EQ(CurrentTracker().FindUnit(grown)->allocationType, Orvix::Mem::ALLOC_REALLOC);
  OX_FREE(grown);
}

TEST(MemTrackBlock, OwnerTagIsRecordedWithoutItsDirectoryAndThenReset) {
  // Taken one line ahead so it matches the line of the OX_NEW below.
  const int line = __LINE__ + 1;
  int* value = OX_NEW int(5);
  const AllocUnit* unit = CurrentTracker().FindUnit(value);
  ASSERT_NE(unit, nullptr);
  EXPECT_STREQ(unit->SourceFileName(), "memtrack_block_test.cpp");
  EXPECT_EQ(unit->sourceLine, line);
  // GoogleTest runs the test body as TestBody, which is the function the tag records.
  EXPECT_STREQ(unit->sourceFunction, "TestBody");
  const Orvix::Mem::Owner after = CurrentTracker().CurrentOwner();
  // The tag serves one allocation and is then reset, so a later untagged request is not blamed on
  // this line.
  EXPECT_STREQ(after.file, "??");
  EXPECT_EQ(after.line, 0);
  EXPECT_STREQ(after.function, "??");
  OX_DELETE value;

  // Called directly with no OX_ tag, so the owner fields keep their reset values.
  void* untagged = ::operator new[](3);
  EXPECT_STREQ(CurrentTracker().FindUnit(untagged)->SourceFileName(), "??");
  EXPECT_STREQ(CurrentTracker().FindUnit(untagged)->sourceFunction, "??");
  ::operator delete[](untagged);
}

TEST(MemTrackBlock, TheProgramsCodeIsToldFromTheSharedLibraries) {
  // A function of this test program counts as its own code; symbols looked up in the shared
  // libraries do not.
  EXPECT_TRUE(Orvix::Mem::IsOwnCode(reinterpret_cast<const void*>(&ActualBytes)));
  EXPECT_FALSE(Orvix::Mem::IsOwnCode(dlsym(RTLD_DEFAULT, "strlen")));                      // the C library
  EXPECT_FALSE(Orvix::Mem::IsOwnCode(dlsym(RTLD_DEFAULT, "_ZNSt13runtime_errorC1EPKc")));  // the C++ runtime

  int* own = OX_NEW int(3);
  // A block from OX_NEW in this program is not flagged as made by a library.
  EXPECT_FALSE(CurrentTracker().FindUnit(own)->madeByLibrary);
  OX_DELETE own;
}

TEST(MemTrackBlock, StatisticsFollowAllocationsAndReleases) {
  const Orvix::Mem::Statistics before = Orvix::Mem::MemoryStatistics();
  char* text = OX_NEW char[100];
  KeepAlive(text);
  const Orvix::Mem::Statistics during = Orvix::Mem::MemoryStatistics();
  OX_DELETE[] text;
  const Orvix::Mem::Statistics after = Orvix::Mem::MemoryStatistics();

  EXPECT_EQ(during.totalAllocUnitCount, before.totalAllocUnitCount + 1);
  EXPECT_EQ(during.totalReportedMemory, before.totalReportedMemory + 100);
  // 132 = 100 reported bytes + 32 guard bytes.
  EXPECT_EQ(during.totalActualMemory, before.totalActualMemory + 132);
  EXPECT_EQ(during.accumulatedAllocUnitCount, before.accumulatedAllocUnitCount + 1);
  EXPECT_EQ(during.accumulatedReportedMemory, before.accumulatedReportedMemory + 100);
  EXPECT_GE(during.peakReportedMemory, during.totalReportedMemory);
  EXPECT_GE(during.peakAllocUnitCount, during.totalAllocUnitCount);
  EXPECT_EQ(after.totalAllocUnitCount, before.totalAllocUnitCount);
  EXPECT_EQ(after.totalReportedMemory, before.totalReportedMemory);
  EXPECT_EQ(after.totalActualMemory, before.totalActualMemory);
  // The accumulated total does not drop on release, so it keeps the value seen while the block was
  // live.
  EXPECT_EQ(after.accumulatedReportedMemory, during.accumulatedReportedMemory);
}

TEST(MemTrackBlock, ExhaustedMemoryFollowsEachInterfaceContract) {
  // Half the address space cannot be served, so each call below must fail the way its own contract
  // says.
  const size_t huge = SIZE_MAX / 2;
  try {
    void* block = ::operator new(huge);
    ::operator delete(block);
    ADD_FAILURE() << "operator new did not fail";
  } catch (const std::bad_alloc& error) {
    EXPECT_STREQ(error.what(), "bad allocation");
  }
  EXPECT_EQ(::operator new[](huge, std::nothrow), nullptr);
  EXPECT_EQ(OX_MALLOC(huge), nullptr);
  // SIZE_MAX / 4 × 8 exceeds SIZE_MAX, so the request is refused instead of wrapping to a small
  // size.
  EXPECT_EQ(OX_CALLOC(SIZE_MAX / 4, 8), nullptr);  // the product overflows

  // A failed reallocation leaves the block as it was.
  void* block = OX_MALLOC(8);
  EXPECT_EQ(OX_REALLOC(block, huge), nullptr);
  // The original block is still tracked and still has to be freed.
  EXPECT_NE(CurrentTracker().FindUnit(block), nullptr);
  OX_FREE(block);
}

namespace {
int g_handlerCalls = 0;
// Clears itself, so operator new's next retry finds no handler and throws bad_alloc; the test then
// sees exactly one call.
void GiveUpHandler() {
  ++g_handlerCalls;
  std::set_new_handler(nullptr);
}
}  // namespace

TEST(MemTrackBlock, NewHandlerGetsItsChanceBeforeTheRequestFails) {
  g_handlerCalls = 0;
  std::set_new_handler(GiveUpHandler);
  EXPECT_THROW(
      {
        void* block = ::operator new(SIZE_MAX / 2);
        ::operator delete(block);
      },
      std::bad_alloc);
  EXPECT_EQ(g_handlerCalls, 1);
  // Resets the handler for later tests in case the request failed without reaching it.
  std::set_new_handler(nullptr);
}

TEST(MemTrackBlock, ReleasingAnUntrackedAddressRaisesTheTrackersException) {
  ScopedTempDir folder;
  void* foreign = std::malloc(16);  // from the system allocator, unknown to the tracker
  try {
    // Releasing it through the tracker throws TrackerError and also writes the message to
    // memory.log.
    OX_FREE(foreign);
    ADD_FAILURE() << "no exception";
  } catch (const Orvix::Mem::TrackerError& error) {
    EXPECT_STREQ(error.what(), "Request to deallocate RAM that was never allocated");
  }
  try {
    void* moved = OX_REALLOC(foreign, 32);
    ADD_FAILURE() << "no exception for " << moved;
  } catch (const Orvix::Mem::TrackerError& error) {
    EXPECT_STREQ(error.what(), "Request to reallocate RAM that was never allocated");
  }
  // The block goes back to the system allocator directly.
  std::free(foreign);
  const std::string log = ReadFileText("memory.log");
  EXPECT_THAT(log, testing::HasSubstr("Request to deallocate RAM that was never allocated\r\n"));
  EXPECT_THAT(log, testing::HasSubstr("Request to reallocate RAM that was never allocated\r\n"));
  OX_FREE(nullptr);  // like free(), a null release is nothing
}

TEST(MemTrackBlock, ReallocationBreaksAreOnlyForCAllocations) {
  int* object = OX_NEW int(1);
  void* block = OX_MALLOC(4);
  // A block from new cannot take a reallocation break, so the request is refused; a malloc block
  // accepts it and the flag is set.
  EXPECT_FALSE(Orvix::Mem::BreakOnReallocation(object, true));
  EXPECT_TRUE(Orvix::Mem::BreakOnReallocation(block, true));
  EXPECT_TRUE(CurrentTracker().FindUnit(block)->breakOnRealloc);
  EXPECT_TRUE(Orvix::Mem::BreakOnDeallocation(object, true));
  EXPECT_TRUE(CurrentTracker().FindUnit(object)->breakOnDealloc);
  EXPECT_FALSE(Orvix::Mem::BreakOnDeallocation(&object, true));  // not a tracked block
  // Without a debugger the breaks only continue.
  OX_DELETE object;
  // This reallocation and the deletion above both reach flagged units and carry on past the break.
  block = OX_REALLOC(block, 8);
  OX_FREE(block);
}

#endif
