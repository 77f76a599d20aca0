/*
 * Tests that WriteFileAtomically creates a file, replaces an existing one while keeping its
 * permission bits, and accepts an empty write, all without leaving a temporary file beside the
 * target. Failed writes must return false, log the target path with the step that failed, and
 * leave what was at the path unchanged.
 */
#include "orvix/platform/atomicfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/common/temp_dir.h"
#include "tests/orvix/render_helpers.h"

namespace {

// Counts every directory entry, files and folders alike, so a leftover temporary shows up as one
// entry more than expected.
int FilesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits; if stat fails, the zero-initialised struct gives 0.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

}  // namespace

TEST(AtomicFile, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
  ScopedTempDir dir;
  const std::string path = dir.File("settings.ini");
  ASSERT_TRUE(Orvix::WriteFileAtomically(path.c_str(), "scale=2\n", 8));
  EXPECT_EQ(ReadFileText(path), "scale=2\n");
  EXPECT_EQ(ModeOf(path), 0644u);

  // The mode is changed to 0600 before the next write so the test can tell a replacement that
  // copies the old file's mode from one that uses the default.
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(Orvix::WriteFileAtomically(path.c_str(), "x", 1));
  EXPECT_EQ(ReadFileText(path), "x");
  EXPECT_EQ(ModeOf(path), 0600u);

  ASSERT_TRUE(Orvix::WriteFileAtomically(path.c_str(), "", 0));
  EXPECT_EQ(ReadFileText(path), "");
  EXPECT_EQ(FilesIn(dir.path()), 1) << "no temporary file is left behind";
}

TEST(AtomicFile, AFailedWriteLeavesTheOldFileAndNoTemporaryAndSaysWhy) {
  ScopedTempDir dir;
  render_test::LogCapture log;
  EXPECT_FALSE(Orvix::WriteFileAtomically(dir.File("missing/save.dat").c_str(), "x", 1));
  EXPECT_TRUE(log.Contains("WriteFileAtomically: " + dir.File("missing/save.dat") +
                           ": creating the temporary file failed"))
      << log.Text();

  // A folder in the way of the rename: the write itself succeeds, the
  // replacement fails, and what was there stays.
  std::filesystem::create_directory(dir.File("slot"));
  WriteFileText(dir.File("slot/inside"), "kept");
  EXPECT_FALSE(Orvix::WriteFileAtomically(dir.File("slot").c_str(), "new", 3));
  EXPECT_TRUE(log.Contains("renaming failed")) << log.Text();
  EXPECT_EQ(ReadFileText(dir.File("slot/inside")), "kept");
  // Only the slot folder remains: the first call had no folder to put a file in, and the second
  // removed its temporary.
  EXPECT_EQ(FilesIn(dir.path()), 1);
}
