/*
 * Tests the file-and-memory logger: the header and closing line it writes to its file, the
 * in-memory buffer that keeps only the newest text, the FLTK debug window that mirrors that
 * buffer, and the fall back to memory alone when the file cannot be opened. Each test runs in a
 * fresh temporary directory with a logger of its own, then reads the file, the buffer or the
 * window text back to compare. The buffer ends lines with \r\n while the file ends them with \n.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orvix/core/logging.h"
#include "orvix/core/orvix.h"
#include "orvix/platform/dialog.h"
#include "tests/common/temp_dir.h"

namespace {

// A logger of its own for each test; the process-wide one belongs to Launch.
class TestLogger : public Orvix::COrvixLogger {
 public:
  TestLogger() = default;
  ~TestLogger() = default;
};

class NamedApp : public Orvix::COrvixApp {
 public:
  void Frame() override {}
  void DrawOverlay() override {}
  int OnGameEvent(int code, int) override { return code; }

 protected:
  // The header test below still expects Launch to succeed with this override in place.
  bool Initialize() override { return false; }
};

std::string DebugWindowText(Orvix::COrvixLogger& logger) {
  Orvix::COrvixDialog* dialog = logger.GetDebugDialog()->GetDialog();
  // Sized past kShownCharacters so that a window holding more than it should would show up as a
  // longer string; the text is then cut to the length GetItemText returns.
  std::string text(Orvix::COrvixFltkDebugDialog::kShownCharacters + 16, '\0');
  const int length = dialog->GetItemText(Orvix::COrvixFltkDebugDialog::kTextControlId, text.data(),
                                         static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

TEST(Logger, FileStartsWithTheHeaderAndEndsWithTheClosingLine) {
  ScopedTempDir dir;
  NamedApp app;
  Orvix::LaunchContext context = {};
  std::strcpy(context.appName, "ORVIX App");
  context.hInstance = &context;
  ASSERT_TRUE(app.Launch(&context));
  {
    // Scoped so the logger's destructor runs and writes the closing line before the file is read.
    TestLogger logger;
    logger.Initialize("test.log", 4096);
    EXPECT_TRUE(logger.Log("message %d", 1));
  }
  EXPECT_EQ(ReadFileText("test.log"),
            "ORVIX App (build 1006)\n\r\n"
            "message 1\n"
            "\n-- logfile closed --\n");
}

TEST(Logger, MessagesBeforeInitializeAreDropped) {
  ScopedTempDir dir;
  TestLogger logger;
  // Log still reports success with no buffer yet; the message is simply lost.
  EXPECT_TRUE(logger.Log("too early"));
  EXPECT_EQ(logger.GetBuffer(), nullptr);
  logger.Initialize("first.log", 4096);
  // Only the first Initialize takes effect: later lines go to first.log, and second.log stays
  // empty.
  logger.Initialize("second.log", 4096);
  logger.Log("after");
  EXPECT_NE(std::string(logger.GetBuffer()).find("after\r\n"), std::string::npos);
  EXPECT_EQ(std::string(logger.GetBuffer()).find("too early"), std::string::npos);
  EXPECT_NE(ReadFileText("first.log").find("after\n"), std::string::npos);
  EXPECT_EQ(ReadFileText("second.log"), "") << "a second Initialize opens nothing";
}

TEST(Logger, AFullBufferKeepsTheNewestTextAndTheFileKeepsEverything) {
  ScopedTempDir dir;
  TestLogger logger;
  logger.Initialize("full.log", 64);
  std::string everything;
  for (int i = 0; i < 40; ++i) {
    logger.Log("line %02d", i);
    everything += "line " + std::string(i < 10 ? "0" : "") + std::to_string(i) + "\n";
  }
  const std::string buffer = logger.GetBuffer();
  // A 64-byte buffer holds at most 63 characters; each "line NN\r\n" is 9, so at most the last
  // seven whole lines fit.
  EXPECT_LE(buffer.size(), 63u);
  EXPECT_EQ(buffer.substr(buffer.size() - 9), "line 39\r\n");
  EXPECT_NE(ReadFileText("full.log").find(everything), std::string::npos);

  const std::string longMessage(100, 'x');
  logger.Log("%s", (longMessage + "END").c_str());
  // The 103-character message plus \r\n is 105, more than 63, so only its last 63 characters stay:
  // 58 x's and "END\r\n".
  EXPECT_EQ(std::string(logger.GetBuffer()), std::string(63 - 5, 'x') + "END\r\n")
      << "a message longer than the buffer leaves its tail";
}

TEST(Logger, DebugWindowShowsTheNewest20000Characters) {
  ScopedTempDir dir;
  TestLogger logger;
  logger.Initialize("window.log", 1 << 20);
  ASSERT_TRUE(logger.OpenDebugWindow(nullptr));
  logger.Log("short");
  EXPECT_EQ(DebugWindowText(logger), std::string(logger.GetBuffer()));

  std::string message(30000, 'a');
  for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<char>('a' + i % 26);
  logger.Log("%s", message.c_str());
  const std::string shown = DebugWindowText(logger);
  // 30000 characters plus \r\n is 30002, so the window keeps the final 20000 and drops the first
  // 10002.
  const std::string logged = message + "\r\n";
  EXPECT_EQ(shown.size(), 20000u);
  EXPECT_EQ(shown, logged.substr(logged.size() - 20000));
}

TEST(Logger, ClosingTheDebugWindowLeavesTheFileLoggingAndItCanOpenAgain) {
  ScopedTempDir dir;
  TestLogger logger;
  logger.Initialize("closed.log", 4096);
  ASSERT_TRUE(logger.OpenDebugWindow(nullptr));
  Orvix::COrvixFltkDebugDialog* debug = logger.GetDebugDialog();
  // Acts as the user closing the window; Update then reports that no window is left.
  debug->GetDialog()->UserPressedCloseBox();
  EXPECT_FALSE(debug->HasWindow());
  EXPECT_FALSE(debug->Update());
  EXPECT_TRUE(logger.Log("after closing"));
  EXPECT_NE(ReadFileText("closed.log").find("after closing\n"), std::string::npos);

  // Reopening fills the new window from the buffer, so text logged while it was closed appears.
  EXPECT_TRUE(logger.OpenDebugWindow(nullptr));
  EXPECT_TRUE(logger.GetDebugDialog()->HasWindow());
  EXPECT_NE(DebugWindowText(logger).find("after closing"), std::string::npos);
}

TEST(Logger, AnUnopenableFileIsReportedAndLoggingGoesOnInMemory) {
  ScopedTempDir dir;
  TestLogger logger;
  testing::internal::CaptureStderr();
  logger.Initialize("no-such-folder/log.txt", 4096);
  // The failure goes to stderr, and the buffer still takes each message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Error] Failed to open logfile\n");
  EXPECT_FALSE(logger.IsFileOpen());
  EXPECT_TRUE(logger.Log("kept in memory"));
  EXPECT_EQ(std::string(logger.GetBuffer()), "kept in memory\r\n");
}
