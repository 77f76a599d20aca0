/*
 * Finds, reads, writes and recovers the quest slot files in the saves folder. Every file name
 * comes from SlotPath, which refuses a slot outside 1 to kSlotCount and a name that does not fit
 * its buffer. ReadSaveFile turns a file's bytes into a SaveGame through ReadSaveText. LoadSlot
 * adds the world check and, when a read fails, renames the save and possibly its backup aside so
 * neither is read or overwritten again. WriteSlot turns the save in place into the backup before
 * writing the new one atomically, and ReadSlotSummaries fills the slot list that NewestSlot and
 * FirstEmptySlot pick from.
 */
#include "game/save/saveslots.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orvix/core/logging.h"
#include "orvix/platform/atomicfile.h"
#include "orvix/platform/userpaths.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

constexpr size_t kPathBytes = 1024;

// Renames a bad file aside; a file set aside earlier under that name goes.
void SetAside(const char* path, const char* asidePath) {
  // On POSIX systems rename replaces an existing asidePath. A failed rename is only logged, and
  // LoadSlot goes on either way.
  if (std::rename(path, asidePath) != 0)
    Logger().Log("LoadSlot: %s could not be renamed to %s: %s", path, asidePath, std::strerror(errno));
}

// The file name without its folder, for the messages a player reads.
const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  // For "saves/slot1.sav.damaged" this gives "slot1.sav.damaged"; a path without a slash is
  // returned whole.
  return slash != nullptr ? slash + 1 : path;
}

// One line for the player, which the caller shows (and so logs).
void Tell(char* message, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Tell(char* message, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // vsnprintf cuts the text to `size` and ends it with a zero when size is above 0, so a long line
  // is shortened.
  std::vsnprintf(message, size, format, args);
  va_end(args);
}

// Reads the file at `path` and checks it against the world.
bool ReadAndCheck(const char* path, const SaveWorld& world, SaveGame* game, SaveProblem* problem) {
  // The world check runs only on a file that read cleanly. Either failure leaves its reason in
  // `problem`, and `game` may then be partly filled.
  return ReadSaveFile(path, game, problem) && CheckSaveAgainstWorld(*game, world, problem);
}

}  // namespace

bool SavesFolder(char* out, size_t size) {
  char data[kPathBytes];
  if (!Orvix::GetUserFolder(Orvix::UserFolder::Data, data, sizeof data)) return false;
  // snprintf returns the length it wanted to write; a value of `size` or more means the path was
  // cut, and it is refused rather than used.
  const int written = std::snprintf(out, size, "%s/%s", data, kSavesFolderName);
  if (written > 0 && static_cast<size_t>(written) < size) return true;
  Logger().Log("SavesFolder: the path of the saves folder in %s is too long", data);
  return false;
}

bool SlotPath(const char* folder, int slot, const char* suffix, char* out, size_t size) {
  // Slots count from 1, so 0 stays free to mean "no slot". Example: slot 2 in "saves" with ".bak"
  // gives "saves/slot2.sav.bak".
  if (slot < 1 || slot > kSlotCount) return false;
  const int written = std::snprintf(out, size, "%s/slot%d.sav%s", folder, slot, suffix);
  return written > 0 && static_cast<size_t>(written) < size;
}

bool ReadSaveFile(const char* path, SaveGame* game, SaveProblem* problem) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    // Only a file that does not exist counts as an empty slot; any other open failure, such as no
    // permission, is Damaged, so LoadSlot sets the file aside.
    if (errno == ENOENT) {
      problem->Set(SaveStatus::Missing, "there is no save");
    } else {
      problem->Set(SaveStatus::Damaged, "it cannot be opened: %s", std::strerror(errno));
    }
    return false;
  }
  // One byte more than any save may have tells a file that is too large.
  static char bytes[kMaxSaveBytes + 1];
  // The buffer is static, which keeps 64 KiB off the stack. fread stops at the buffer's size, so
  // any larger file arrives as exactly kMaxSaveBytes + 1 bytes.
  const size_t size = std::fread(bytes, 1, sizeof bytes, file);
  // ferror has to be asked before fclose; a short read at the end of the file is not an error.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    problem->Set(SaveStatus::Damaged, "it cannot be read");
    return false;
  }
  return ReadSaveText(bytes, size, game, problem);
}

bool WriteSlot(const char* folder, int slot, const SaveGame& game) {
  char path[kPathBytes];
  char backup[kPathBytes];
  char backupLink[kPathBytes];
  // All three names are built before any file is touched, so a path that does not fit leaves the
  // slot's files unchanged.
  if (!SlotPath(folder, slot, "", path, sizeof path) ||
      !SlotPath(folder, slot, ".bak", backup, sizeof backup) ||
      !SlotPath(folder, slot, ".bak.new", backupLink, sizeof backupLink)) {
    Logger().Log("WriteSlot: no path for slot %d in %s", slot, folder);
    return false;
  }
  if (!Orvix::MakeFolders(folder)) {
    Logger().Log("WriteSlot: the saves folder %s cannot be made", folder);
    return false;
  }
  // The save in place becomes the backup by a second name made for it and
  // renamed over the old backup: at no moment is there neither a save nor a
  // backup, and nothing is copied.
  std::remove(backupLink);
  // link fails when the new name exists, hence the remove above. ENOENT means there is no save
  // yet, as on the first write, so there is nothing to back up.
  if (link(path, backupLink) == 0) {
    // The old backup stays until the rename replaces it. A failed rename leaves the link name
    // behind, and the next write removes it.
    if (std::rename(backupLink, backup) != 0)
      Logger().Log("WriteSlot: the backup %s was not kept: %s", backup, std::strerror(errno));
  } else if (errno != ENOENT) {
    Logger().Log("WriteSlot: the backup of %s was not kept: %s", path, std::strerror(errno));
  }
  // A failed backup is only logged and does not stop the write; the result says only whether the
  // new save was written.
  const std::string text = WriteSaveText(game);
  return Orvix::WriteFileAtomically(path, text.data(), text.size());
}

void ReadSlotSummaries(const char* folder, SlotSummary summaries[kSlotCount]) {
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    SlotSummary& summary = summaries[slot - 1];
    // Each summary is reset first, so a slot whose path does not fit stays Missing with an empty
    // game.
    summary = SlotSummary();
    char path[kPathBytes];
    if (!SlotPath(folder, slot, "", path, sizeof path)) continue;
    SaveProblem problem;
    // The list reads each file without the world check and renames nothing; only LoadSlot does
    // both.
    if (ReadSaveFile(path, &summary.game, &problem)) {
      struct stat info;
      // The file's modification time orders the slots for NewestSlot; a failed stat gives 0, the
      // oldest time.
      summary.savedAt = stat(path, &info) == 0 ? info.st_mtime : 0;
    }
    // problem.status starts as Loaded and changes only when a read fails, so it holds the outcome
    // either way.
    summary.status = problem.status;
  }
}

int NewestSlot(const SlotSummary summaries[kSlotCount]) {
  int newest = 0;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const SlotSummary& summary = summaries[slot - 1];
    if (summary.status != SaveStatus::Loaded) continue;
    // A strict '>' keeps the lower slot on equal times. Example: slots 1 and 3 Loaded at times 100
    // and 200, slot 2 Missing, gives 3.
    if (newest == 0 || summary.savedAt > summaries[newest - 1].savedAt) newest = slot;
  }
  return newest;
}

int FirstEmptySlot(const SlotSummary summaries[kSlotCount]) {
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (summaries[slot - 1].status == SaveStatus::Missing) return slot;
  return 0;
}

SlotStart LoadSlot(const char* folder, int slot, const SaveWorld& world, bool takeBackup, SaveGame* game,
                   char* message, size_t messageSize) {
  // The message starts empty, so a Continued start or a silent new quest leaves the caller nothing
  // to show.
  message[0] = '\0';
  char path[kPathBytes];
  char aside[kPathBytes];
  char backup[kPathBytes];
  char backupAside[kPathBytes];
  if (!SlotPath(folder, slot, "", path, sizeof path) ||
      !SlotPath(folder, slot, ".damaged", aside, sizeof aside) ||
      !SlotPath(folder, slot, ".bak", backup, sizeof backup) ||
      !SlotPath(folder, slot, ".bak.damaged", backupAside, sizeof backupAside)) {
    Tell(message, messageSize, "Slot %d cannot be kept in %s; a new quest starts that is not saved.", slot,
         folder);
    return SlotStart::NewQuest;
  }
  SaveProblem problem;
  if (ReadAndCheck(path, world, game, &problem)) {
    Logger().Log("LoadSlot: slot %d continues from %s", slot, path);
    return SlotStart::Continued;
  }
  // A newer save is neither renamed nor replaced by its backup, and the backup is not tried.
  if (problem.status == SaveStatus::TooNew) {
    Tell(message, messageSize, "The save of slot %d cannot be played: %s", slot, problem.text);
    return SlotStart::TooNew;
  }
  const bool missing = problem.status == SaveStatus::Missing;
  // Because the failed save is renamed aside first, a later WriteSlot finds no file to link in as
  // the backup, so a damaged file cannot replace a good backup.
  if (!missing) SetAside(path, aside);
  // What happened to the save, for every message below.
  char what[256];
  // %.150s and %.32s cap the reason and the file name, so the 256 bytes of `what` keep room for
  // the slot number and the fixed text.
  if (missing)
    std::snprintf(what, sizeof what, "The save of slot %d is missing", slot);
  else
    std::snprintf(what, sizeof what, "The save of slot %d is damaged (%.150s); it is kept as %.32s", slot,
                  problem.text, BaseName(aside));
  SaveProblem backupProblem;
  // The backup gets the same read and world check as the save; on success `game` already holds it.
  if (ReadAndCheck(backup, world, game, &backupProblem)) {
    if (takeBackup) {
      Tell(message, messageSize, "%s. Continuing from the backup.", what);
      return SlotStart::FromBackup;
    }
    *game = SaveGame();
    Tell(message, messageSize, "%s. Its backup %s is good.", what, BaseName(backup));
    return SlotStart::BackupOffered;
  }
  *game = SaveGame();
  // Both files absent is the ordinary empty slot: it is logged, with no message for the player.
  if (missing && backupProblem.status == SaveStatus::Missing) {
    Logger().Log("LoadSlot: slot %d has no save in %s: a new quest", slot, folder);
    return SlotStart::NewQuest;
  }
  // A missing backup has nothing to rename; any backup that exists but failed its read or check is
  // set aside.
  if (backupProblem.status != SaveStatus::Missing) SetAside(backup, backupAside);
  Tell(message, messageSize, "%s, and it has no good backup. A new quest starts.", what);
  return SlotStart::Damaged;
}
