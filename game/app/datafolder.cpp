/*
 * Finds the folder that holds the game data and makes it the current folder.
 * ListDataFolderCandidates builds the ordered list of folders to try. HoldsData probes each one
 * for a readable mark file. EnterDataFolder enters the first candidate that has a mark, and when
 * none has one it builds an error naming every mark and every folder it tried.
 */
#include "game/app/datafolder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "orvix/platform/userpaths.h"

namespace {

bool HoldsData(const char* folder) {
  for (const char* mark : kDataFolderMarks) {
    char path[kDataFolderPathSize + 32];
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, mark);
    // A path too long for the buffer counts as not holding the mark, rather than being probed cut
    // short.
    if (length > 0 && static_cast<size_t>(length) < sizeof path && access(path, R_OK) == 0) return true;
  }
  return false;
}

}  // namespace

int ListDataFolderCandidates(const char* dataDirOption, bool installed, const char* programFolder,
                             const char* currentFolder, char (*out)[kDataFolderPathSize]) {
  if (dataDirOption != nullptr) {
    // The option is taken as given; whether it holds data is checked only later, by
    // EnterDataFolder.
    std::snprintf(out[0], kDataFolderPathSize, "%s", dataDirOption);
    return 1;
  }
  if (installed) return Orvix::InstalledDataFolder(programFolder, out[0], kDataFolderPathSize) ? 1 : 0;
  int count = 0;
  for (const char* folder : {currentFolder, programFolder}) {
    if (folder == nullptr || folder[0] == '\0') continue;
    // A program folder equal to the current folder is skipped, so it is neither tried nor named in
    // the error twice.
    if (count > 0 && std::strcmp(out[count - 1], folder) == 0) continue;
    std::snprintf(out[count++], kDataFolderPathSize, "%s", folder);
  }
  return count;
}

bool EnterDataFolder(const char* dataDirOption, char* error, size_t errorSize) {
  char programFolder[kDataFolderPathSize];
  char currentFolder[kDataFolderPathSize];
  // A folder that cannot be found is left empty, and the candidate list skips empty entries.
  if (!Orvix::GetProgramFolder(programFolder, sizeof programFolder)) programFolder[0] = '\0';
  if (getcwd(currentFolder, sizeof currentFolder) == nullptr) currentFolder[0] = '\0';
  char candidates[kMaxDataFolders][kDataFolderPathSize];
  const int count =
      ListDataFolderCandidates(dataDirOption, Orvix::IsInstalled(), programFolder, currentFolder, candidates);
  for (int i = 0; i < count; ++i) {
    if (!HoldsData(candidates[i])) continue;
    // A candidate that holds data but cannot be entered ends the search with an error; later
    // candidates are not tried.
    if (chdir(candidates[i]) == 0) return true;
    std::snprintf(error, errorSize, "cannot enter the data folder %s: %s", candidates[i],
                  std::strerror(errno));
    return false;
  }
  // Every place looked at, so that the user sees where the data should be.
  size_t used = 0;
  // snprintf returns the length it would have written, so after a cut `used` can pass errorSize,
  // and the guard then stops all later appends.
  const auto append = [&](const char* text) {
    if (used < errorSize)
      used += static_cast<size_t>(std::snprintf(error + used, errorSize - used, "%s", text));
  };
  append("no game data (");
  for (const char* mark : kDataFolderMarks) {
    // No separator is written before the first mark, giving "no game data (sprite.def,
    // overworld1.wmap, sounds) in /a, /b; give --data-dir FOLDER to name it".
    append(mark == kDataFolderMarks[0] ? "" : ", ");
    append(mark);
  }
  append(") in");
  for (int i = 0; i < count; ++i) {
    append(i > 0 ? ", " : " ");
    append(candidates[i]);
  }
  if (count == 0) append(" any folder");
  append("; give --data-dir FOLDER to name it");
  return false;
}
