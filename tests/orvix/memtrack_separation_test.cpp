// The engine library and the program each carry a memory tracker: a block
// allocated by the library's code is recorded by the library's tracker, one
// allocated by the program's code by the program's.
#include "orvix/memtrack/memtrack.h"

#if PRAEL_MEMTRACK

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "orvix/core/orvix.h"
#include "tests/common/temp_dir.h"

namespace {

// An application whose frame and overlay hooks do nothing, so the test can call engine methods
// without running a game. OnGameEvent just echoes its code.
class ProbeApp : public Orvix::COrvixApp {
 public:
  void Frame() override {}
  void DrawOverlay() override {}
  int OnGameEvent(int code, int) override { return code; }
};

}  // namespace

// All six snapshots are taken and the handler is shut down before any assertion. This way a
// failing ASSERT cannot return early and leave the engine's input handler alive.
TEST(MemTrackSeparation, LibraryAllocationsReachOnlyTheLibrarysTracker) {
  ScopedTempDir folder;
  ProbeApp app;
  const Orvix::Mem::Statistics engineBefore = Orvix::EngineMemoryStatistics();
  const Orvix::Mem::Statistics programBefore = Orvix::Mem::MemoryStatistics();
  const bool created =
      app.InitInputSystem(Orvix::INPUT_SYSTEM_SDL);  // the engine allocates its input handler
  const Orvix::Mem::Statistics engineDuring = Orvix::EngineMemoryStatistics();
  const Orvix::Mem::Statistics programDuring = Orvix::Mem::MemoryStatistics();
  const bool reported = Orvix::DumpEngineMemoryReport("engine-report.log", true);
  app.ShutdownInputSystem();
  const Orvix::Mem::Statistics engineAfter = Orvix::EngineMemoryStatistics();
  const Orvix::Mem::Statistics programAfter = Orvix::Mem::MemoryStatistics();

  ASSERT_TRUE(created);
  // Exactly one live unit, sized as the InputSDL object, appears in the engine's tracker while the
  // handler exists.
  EXPECT_EQ(engineDuring.totalAllocUnitCount, engineBefore.totalAllocUnitCount + 1);
  EXPECT_EQ(engineDuring.totalReportedMemory, engineBefore.totalReportedMemory + sizeof(Orvix::InputSDL));
  EXPECT_EQ(engineAfter.totalAllocUnitCount, engineBefore.totalAllocUnitCount);
  // The accumulated count also rises on short-lived blocks, so an unchanged value shows the
  // program's tracker never saw the block at all.
  EXPECT_EQ(programDuring.accumulatedAllocUnitCount, programBefore.accumulatedAllocUnitCount);
  EXPECT_EQ(programAfter.accumulatedAllocUnitCount, programBefore.accumulatedAllocUnitCount);
  ASSERT_TRUE(reported);
  // The owner is written in FormatOwner's layout, file(line)::function. This proves the block is
  // charged to the engine's own source. Report lines end in CRLF.
  EXPECT_THAT(ReadFileText("engine-report.log"), testing::HasSubstr("orvix.cpp("))
      << "owned by the engine's code";
  EXPECT_THAT(ReadFileText("engine-report.log"), testing::HasSubstr("::InitInputSystem\r\n"));
}

// The mirror case: OX_NEW in the test's own code must reach only the program's tracker.
TEST(MemTrackSeparation, ProgramAllocationsReachOnlyTheProgramsTracker) {
  const Orvix::Mem::Statistics engineBefore = Orvix::EngineMemoryStatistics();
  const Orvix::Mem::Statistics programBefore = Orvix::Mem::MemoryStatistics();
  double* value = OX_NEW double(2.5);
  asm volatile("" : : "g"(value) : "memory");  // a new-expression whose result is unused may be left out
  const Orvix::Mem::Statistics engineDuring = Orvix::EngineMemoryStatistics();
  const Orvix::Mem::Statistics programDuring = Orvix::Mem::MemoryStatistics();
  OX_DELETE value;
  const Orvix::Mem::Statistics programAfter = Orvix::Mem::MemoryStatistics();

  EXPECT_EQ(programDuring.totalAllocUnitCount, programBefore.totalAllocUnitCount + 1);
  // The recorded size is the requested sizeof(double), with no tracker overhead.
  EXPECT_EQ(programDuring.totalReportedMemory, programBefore.totalReportedMemory + sizeof(double));
  EXPECT_EQ(programAfter.totalAllocUnitCount, programBefore.totalAllocUnitCount);
  // An unchanged accumulated count in the engine's tracker means the engine never saw the
  // allocation, not even briefly.
  EXPECT_EQ(engineDuring.accumulatedAllocUnitCount, engineBefore.accumulatedAllocUnitCount);
}

#endif
