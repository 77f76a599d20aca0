/*
 * Finds the folder where the program keeps a user's files. When a data folder exists at
 * PRAEL_DATA_FROM_PROGRAM under the program's own folder, the program counts as installed: user
 * folders then come from the XDG base-directory variable for the kind, or a fixed path under the
 * home folder, and are created with mode 0700. Otherwise the current working folder is used for
 * every kind. IsInstalled makes this choice once per process. GetUserFilePath joins a file name
 * onto GetUserFolder's result, and each failure is logged and returned as false.
 */
#include "orvix/platform/userpaths.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/core/logging.h"

namespace Orvix {

namespace {

struct FolderKind {
  const char* variable;
  const char* fallbackUnderHome;
};

// Every value other than Config and Data maps to the state folder.
FolderKind KindOf(UserFolder kind) {
  switch (kind) {
    case UserFolder::Config:
      return {"XDG_CONFIG_HOME", ".config"};
    case UserFolder::Data:
      return {"XDG_DATA_HOME", ".local/share"};
    case UserFolder::State:
      break;
  }
  return {"XDG_STATE_HOME", ".local/state"};
}

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Whether snprintf's result fitted its buffer.
bool Fits(int length, size_t size) { return length >= 0 && static_cast<size_t>(length) < size; }

bool IsFolder(const char* path) {
  struct stat info {};
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// HOME, or the password database's entry when HOME is unset or empty (as
// under some service managers). The entry's buffer is the caller's.
const char* HomeFolder(passwd* entry, char* buffer, size_t size) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  passwd* found = nullptr;
  // On success pw_dir points into the caller's buffer, so the result is valid only while
  // FindUserFolder's locals live.
  if (getpwuid_r(getuid(), entry, buffer, size, &found) != 0 || found == nullptr) return nullptr;
  return found->pw_dir;
}

}  // namespace

// Example: kind Data, xdgValue "rel" and home "/home/u" give "/home/u/.local/share/" followed by
// kUserFolderName. False when neither is absolute or when the result is cut short.
bool ResolveUserFolder(UserFolder kind, const char* xdgValue, const char* home, char* out, size_t size) {
  // A relative value is not a base folder: it is ignored.
  if (IsAbsolute(xdgValue)) return Fits(std::snprintf(out, size, "%s/%s", xdgValue, kUserFolderName), size);
  if (!IsAbsolute(home)) return false;
  return Fits(std::snprintf(out, size, "%s/%s/%s", home, KindOf(kind).fallbackUnderHome, kUserFolderName),
              size);
}

bool FindUserFolder(UserFolder kind, char* out, size_t size) {
  passwd entry{};
  char buffer[1024];
  return ResolveUserFolder(kind, std::getenv(KindOf(kind).variable),
                           HomeFolder(&entry, buffer, sizeof buffer), out, size);
}

bool GetProgramFolder(char* out, size_t size) {
  if (size < 2) return false;
  // readlink writes no terminator. A length of size - 1 may mean the path was cut short, so it is
  // refused.
  const ssize_t length = readlink("/proc/self/exe", out, size - 1);
  if (length <= 0 || static_cast<size_t>(length) >= size - 1) return false;
  out[length] = '\0';
  // Example: "/usr/bin/game" becomes "/usr/bin", and "/game" becomes "/".
  char* slash = std::strrchr(out, '/');
  if (slash == nullptr) return false;
  // A program in the root folder keeps its "/".
  slash[slash == out ? 1 : 0] = '\0';
  return true;
}

bool InstalledDataFolder(const char* programFolder, char* out, size_t size) {
  return Fits(std::snprintf(out, size, "%s/%s", programFolder, PRAEL_DATA_FROM_PROGRAM), size);
}

bool IsInstalledLayout(const char* programFolder) {
  // A path too long for this buffer counts as not installed.
  char data[4096];
  return InstalledDataFolder(programFolder, data, sizeof data) && IsFolder(data);
}

bool IsInstalled() {
  // Decided once: the answer must not change while files are being placed.
  static const bool installed = [] {
    char folder[4096];
    return GetProgramFolder(folder, sizeof folder) && IsInstalledLayout(folder);
  }();
  return installed;
}

bool MakeFolders(const char* path) {
  char partial[4096];
  // The loop writes terminators into the path, so it works on a copy. An empty path has no folder
  // to make.
  if (!Fits(std::snprintf(partial, sizeof partial, "%s", path), sizeof partial) || partial[0] == '\0')
    return false;
  // Each parent in turn, then the folder itself.
  for (char* cursor = partial + 1;; ++cursor) {
    // Starting after the first character keeps a leading '/' from producing mkdir(""). For "/a/b",
    // it makes "/a" and then "/a/b".
    const bool end = *cursor == '\0';
    if (*cursor == '/' || end) {
      *cursor = '\0';
      // EEXIST is accepted even for a file that is not a folder; the final IsFolder check refuses
      // that case.
      if (mkdir(partial, 0700) != 0 && errno != EEXIST) return false;
      if (end) break;
      *cursor = '/';
    }
  }
  return IsFolder(path);
}

bool GetUserFolder(UserFolder kind, char* out, size_t size) {
  if (!IsInstalled()) {
    // When not installed, the kind is ignored and no folder is created.
    if (getcwd(out, size) != nullptr) return true;
    CSingleton<COrvixLogger>::Instance().Log("GetUserFolder: the current folder is unknown: %s",
                                             std::strerror(errno));
    return false;
  }
  if (!FindUserFolder(kind, out, size)) {
    CSingleton<COrvixLogger>::Instance().Log("GetUserFolder: neither %s nor HOME names a folder",
                                             KindOf(kind).variable);
    return false;
  }
  if (!MakeFolders(out)) {
    CSingleton<COrvixLogger>::Instance().Log("GetUserFolder: cannot make %s: %s", out, std::strerror(errno));
    return false;
  }
  return true;
}

bool GetUserFilePath(UserFolder kind, const char* fileName, char* out, size_t size) {
  char folder[4096];
  if (!GetUserFolder(kind, folder, sizeof folder)) return false;
  if (Fits(std::snprintf(out, size, "%s/%s", folder, fileName), size)) return true;
  CSingleton<COrvixLogger>::Instance().Log("GetUserFilePath: the path of %s in %s is too long", fileName,
                                           folder);
  return false;
}

}  // namespace Orvix
