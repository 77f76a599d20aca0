/*
 * Exercises the headless platform layer. It covers a tick source that can replace the real clock,
 * message boxes printed to standard error, and a posted quit flag that the event pump consumes. It
 * also checks that window calls do nothing while a program instance still exists.
 */
#include "orvix/platform/platform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fake clock's reading, returned by FakeTicks once it is installed as the tick source.
uint32_t g_fakeTicks = 0;
uint32_t FakeTicks() { return g_fakeTicks; }

}  // namespace

TEST(Platform, TickSourceReplacesTheClockUntilReset) {
  // A value near the top of the 32-bit range shows the source's result is passed through
  // unchanged.
  g_fakeTicks = 0xFFFFFFF0u;
  Orvix::SetTickSource(FakeTicks);
  EXPECT_EQ(Orvix::GetTickCount(), 0xFFFFFFF0u);
  g_fakeTicks = 5;
  EXPECT_EQ(Orvix::GetTickCount(), 5u);
  Orvix::SetTickSource(nullptr);
  const uint32_t first = Orvix::GetTickCount();
  const uint32_t second = Orvix::GetTickCount();
  // Unsigned subtraction keeps the difference small even if the counter wraps between the two
  // reads.
  EXPECT_LT(second - first, 1000u) << "the real clock runs forward in milliseconds";
}

TEST(Platform, HeadlessMessageBoxWritesCaptionAndTextToStandardError) {
  ASSERT_TRUE(Orvix::IsHeadless());
  testing::internal::CaptureStderr();
  Orvix::MessageBoxA(nullptr, "Failed to open logfile", "Error", Orvix::MB_ICONINFORMATION);
  // A null text and caption print as empty strings, giving "[] " and a newline.
  Orvix::MessageBoxA(nullptr, nullptr, nullptr, Orvix::MB_ICONERROR);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Error] Failed to open logfile\n[] \n");
}

TEST(Platform, PumpTakesAPostedQuitMessageOnce) {
  EXPECT_TRUE(Orvix::PumpPlatformEvents());
  Orvix::PostQuitMessage(0);
  EXPECT_FALSE(Orvix::PumpPlatformEvents());
  // The pump that reports the quit also clears it, so the next pump is true again.
  EXPECT_TRUE(Orvix::PumpPlatformEvents());
  Orvix::PostQuitMessage(0);
  EXPECT_FALSE(Orvix::WaitPlatformEvents(10.0)) << "a pending quit message ends the wait at once";
  // With nothing pending and a zero timeout, the wait returns true.
  EXPECT_TRUE(Orvix::WaitPlatformEvents(0.0));
}

TEST(Platform, HeadlessHasNoWindowsButAProgramInstance) {
  EXPECT_EQ(Orvix::CreateFixedWindow("ORVIX App", 512, 512, false, nullptr, nullptr), nullptr);
  // DestroyFixedWindow accepts null without effect.
  Orvix::DestroyFixedWindow(nullptr);
  EXPECT_NE(Orvix::GetProgramInstance(), nullptr);
}
