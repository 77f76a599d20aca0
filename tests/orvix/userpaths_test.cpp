/*
 * Checks how the program finds its per-user folders and its data folder. ResolveUserFolder works
 * from environment values handed to it, while FindUserFolder reads the real environment, which
 * ScopedEnv sets for a test and restores after. Further tests cover telling an installed layout
 * from a build tree, finding the running program's folder, making folder chains with private
 * permissions, and GetUserFilePath keeping files in the current folder when the program runs from
 * its build.
 */
#include "orvix/platform/userpaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/common/temp_dir.h"

namespace {

using Orvix::UserFolder;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is saved before changing it, so the destructor can restore it or unset the
  // variable if it had none.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    const char* old = std::getenv(name);
    m_hadValue = old != nullptr;
    if (m_hadValue) m_old = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_hadValue)
      setenv(m_name, m_old.c_str(), 1);
    else
      unsetenv(m_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; every use here passes a string
  // literal.
  const char* m_name;
  std::string m_old;
  bool m_hadValue = false;
};

struct ResolveCase {
  UserFolder kind;
  const char* xdgValue;
  const char* home;
  const char* expected;  // null: no folder
};

}  // namespace

TEST(UserPaths, ResolveFollowsTheXdgRulesAndItsFallbacks) {
  // An absolute XDG value is used with the program's folder name appended; an unset, empty or
  // relative one falls back to the home folder plus the standard subfolder for the kind. With no
  // usable home, or a relative one, there is no folder.
  const ResolveCase cases[] = {
      {UserFolder::Config, "/xdg/config", "/home/anna", "/xdg/config/prael"},
      {UserFolder::Data, "/xdg/data", "/home/anna", "/xdg/data/prael"},
      {UserFolder::State, "/xdg/state", nullptr, "/xdg/state/prael"},
      {UserFolder::Config, nullptr, "/home/anna", "/home/anna/.config/prael"},
      {UserFolder::Data, "", "/home/anna", "/home/anna/.local/share/prael"},
      // A relative value is not a base folder and is ignored.
      {UserFolder::State, "state", "/home/anna", "/home/anna/.local/state/prael"},
      {UserFolder::State, nullptr, nullptr, nullptr},
      {UserFolder::State, nullptr, "relative-home", nullptr},
  };
  for (const ResolveCase& c : cases) {
    // Pre-filled, so a failing call's effect on the buffer is never compared; only successful
    // cases check it.
    char out[256] = "unchanged";
    const bool found = Orvix::ResolveUserFolder(c.kind, c.xdgValue, c.home, out, sizeof out);
    SCOPED_TRACE(std::string(c.xdgValue ? c.xdgValue : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
    EXPECT_EQ(found, c.expected != nullptr);
    if (c.expected != nullptr) {
      EXPECT_STREQ(out, c.expected);
    }
  }
  // 12 bytes cannot hold the home folder plus ".config" and the folder name, so the call reports
  // no folder.
  char small[12];
  EXPECT_FALSE(Orvix::ResolveUserFolder(UserFolder::Config, nullptr, "/home/anna", small, sizeof small))
      << "a path that does not fit is no path";
}

TEST(UserPaths, FindReadsTheEnvironment) {
  char out[4096];
  {
    ScopedEnv state("XDG_STATE_HOME", "/tmp/xdg-state");
    ASSERT_TRUE(Orvix::FindUserFolder(UserFolder::State, out, sizeof out));
    EXPECT_STREQ(out, "/tmp/xdg-state/prael");
  }
  // Declared after the first scope ends, so the first ScopedEnv has already put the old value
  // back.
  ScopedEnv state("XDG_STATE_HOME", nullptr);
  ScopedEnv home("HOME", "/tmp/some-home");
  ASSERT_TRUE(Orvix::FindUserFolder(UserFolder::State, out, sizeof out));
  EXPECT_STREQ(out, "/tmp/some-home/.local/state/prael");
}

TEST(UserPaths, AnInstalledLayoutHasItsDataFolderBesideTheProgramFolder) {
  ScopedTempDir dir;
  std::filesystem::create_directories(dir.File("usr/games"));
  std::filesystem::create_directories(dir.File("build/run"));
  char data[4096];
  // The data folder is worked out from a program folder's path whether or not it exists.
  ASSERT_TRUE(Orvix::InstalledDataFolder(dir.File("usr/games").c_str(), data, sizeof data));
  EXPECT_EQ(std::filesystem::path(data).lexically_normal().filename(), "prael");
  // A program folder counts as installed only once its data folder exists on disk.
  EXPECT_FALSE(Orvix::IsInstalledLayout(dir.File("usr/games").c_str()));
  std::filesystem::create_directories(data);
  EXPECT_TRUE(Orvix::IsInstalledLayout(dir.File("usr/games").c_str()));
  EXPECT_FALSE(Orvix::IsInstalledLayout(dir.File("build/run").c_str()));
  // The test program lives in the build tree, not in an installed layout.
  EXPECT_FALSE(Orvix::IsInstalled());
}

TEST(UserPaths, ProgramFolderHoldsTheRunningProgram) {
  char folder[4096];
  ASSERT_TRUE(Orvix::GetProgramFolder(folder, sizeof folder));
  // Linux keeps the running program's path as the link /proc/self/exe.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(std::string(folder), program.parent_path().string());
}

TEST(UserPaths, MakeFoldersMakesEveryMissingParentPrivately) {
  ScopedTempDir dir;
  const std::string deep = dir.File("a/b/c");
  ASSERT_TRUE(Orvix::MakeFolders(deep.c_str()));
  struct stat info {};
  ASSERT_EQ(stat(deep.c_str(), &info), 0);
  // Only the permission bits are compared: owner read, write and search, nothing for group or
  // others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_TRUE(Orvix::MakeFolders(deep.c_str())) << "a folder that exists is fine";
  WriteFileText(dir.File("file"), "x");
  // A path naming a plain file is refused, and so is any path beneath one.
  EXPECT_FALSE(Orvix::MakeFolders(dir.File("file").c_str()));
  EXPECT_FALSE(Orvix::MakeFolders(dir.File("file/below").c_str()));
}

TEST(UserPaths, ARunFromTheBuildKeepsUserFilesInTheCurrentFolder) {
  ScopedTempDir dir;
  // Points the config base at a folder that is never made, to show the build run ignores it.
  ScopedEnv config("XDG_CONFIG_HOME", dir.File("never-made").c_str());
  char path[4096];
  ASSERT_TRUE(Orvix::GetUserFilePath(UserFolder::Config, "settings.ini", path, sizeof path));
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::current_path() / "settings.ini");
  // The user folder was neither used nor created.
  EXPECT_FALSE(std::filesystem::exists(dir.File("never-made")));
}
