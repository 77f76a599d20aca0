/*
 * Replaces a file's contents by writing them to a uniquely named temporary file beside it, forcing
 * the bytes to disk and renaming the temporary over the target, so a reader finds either the old
 * file or the complete new one. WriteFileAtomically runs these steps in order and stops at the
 * first failure. WriteAll covers partial writes, Fail removes the temporary and logs the failed
 * step, and SyncFolder flushes the folder after the rename.
 */
#include "orvix/platform/atomicfile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/core/logging.h"

namespace Orvix {

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* cursor = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, cursor, size);
    if (written < 0 && errno == EINTR) continue;
    // A zero return would otherwise loop forever; setting EIO gives the caller's log a reason.
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    cursor += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// The folder part of path ("." for a bare file name).
void FolderOf(const char* path, char* out, size_t size) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    std::snprintf(out, size, ".");
    return;
  }
  // A slash at the very start keeps the root, so "/x" gives "/", while "a/b/c" gives "a/b".
  const int length = slash == path ? 1 : static_cast<int>(slash - path);
  std::snprintf(out, size, "%.*s", length, path);
}

// A failed fsync of the folder is not worth failing the write for: the data
// is on the disk and renamed, only the rename's durability is less certain.
void SyncFolder(const char* path) {
  char folder[4096];
  FolderOf(path, folder, sizeof folder);
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool Fail(const char* path, const char* step, int error, const char* temporary) {
  if (temporary != nullptr) unlink(temporary);
  CSingleton<COrvixLogger>::Instance().Log("WriteFileAtomically: %s: %s failed: %s", path, step,
                                           std::strerror(error));
  return false;
}

}  // namespace

bool WriteFileAtomically(const char* path, const void* data, size_t size) {
  char temporary[4096];
  // The temporary sits in path's own folder, so the rename never crosses file systems; mkostemp
  // replaces the XXXXXX in place.
  const int length = std::snprintf(temporary, sizeof temporary, "%s.tmp-XXXXXX", path);
  if (length < 0 || static_cast<size_t>(length) >= sizeof temporary)
    return Fail(path, "naming the temporary file", ENAMETOOLONG, nullptr);
  const int fd = mkostemp(temporary, O_CLOEXEC);
  if (fd < 0) return Fail(path, "creating the temporary file", errno, nullptr);

  struct stat previous {};
  const mode_t mode = stat(path, &previous) == 0 ? (previous.st_mode & 07777) : 0644;
  const char* step = nullptr;
  if (fchmod(fd, mode) != 0)
    step = "setting the mode";
  else if (!WriteAll(fd, data, size))
    step = "writing";
  else if (fsync(fd) != 0)
    step = "flushing";
  // Saved before close, which may overwrite errno; step holds the name of the first failed step.
  const int error = errno;
  if (close(fd) != 0 && step == nullptr) return Fail(path, "closing", errno, temporary);
  if (step != nullptr) return Fail(path, step, error, temporary);
  if (rename(temporary, path) != 0) return Fail(path, "renaming", errno, temporary);
  SyncFolder(path);
  return true;
}

}  // namespace Orvix
