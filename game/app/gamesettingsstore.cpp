/*
 * Loads and saves the player's settings file in the user's config folder. Load reads the whole
 * file into a heap buffer and passes it to the parser. Problems the parser reports are held in a
 * fixed table until ReportSettingsProblems writes them to the log. Save formats the settings into
 * a stack buffer and writes the file in one atomic replace.
 */
#include "game/app/gamesettingsstore.h"

#include <cstdio>

#include "game/app/gamesettings.h"
#include "game/app/gamesettingsfile.h"
#include "orvix/core/logging.h"
#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/atomicfile.h"
#include "orvix/platform/userpaths.h"

namespace {

constexpr long kMaxFileSize = 64 * 1024;  // a real settings file is about a kilobyte
constexpr size_t kMaxPath = 4096;

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

// The file is read before the log file opens (the set-up dialog needs it),
// so what is wrong with it waits here for ReportSettingsProblems.
constexpr int kMaxProblems = 16;
// Holds up to 16 messages of 256 bytes; KeepProblem drops any beyond that, and the summary line
// counts them.
char g_problems[kMaxProblems][256];
int g_problemCount = 0;

void KeepProblem(void* context, int line, const char* text, const char* reason) {
  if (g_problemCount == kMaxProblems) return;
  // The context is the file's path, passed in by LoadGameSettings and cut to 120 characters here.
  std::snprintf(g_problems[g_problemCount++], sizeof g_problems[0],
                "GameSettings: %.120s line %d \"%s\": %s; the setting keeps its value",
                static_cast<const char*>(context), line, text, reason);
}

bool SettingsPath(char* path, size_t size) {
  return Orvix::GetUserFilePath(Orvix::UserFolder::Config, kSettingsFileName, path, size);
}

}  // namespace

bool LoadGameSettings(GameSettings* settings) {
  g_problemCount = 0;
  char path[kMaxPath];
  // A missing or unopenable file returns false without recording a problem, so a first run reports
  // nothing.
  if (!SettingsPath(path, sizeof path)) return false;
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char* text = static_cast<char*>(OX_MALLOC(kMaxFileSize));
  const size_t size = text != nullptr ? std::fread(text, 1, kMaxFileSize, file) : 0;
  // fread stops at kMaxFileSize without reaching end of file, so a file of 65536 bytes or more is
  // refused rather than parsed in part.
  const bool whole = text != nullptr && std::feof(file) && !std::ferror(file);
  std::fclose(file);
  if (!whole) {
    std::snprintf(g_problems[0], sizeof g_problems[0],
                  "GameSettings: %.120s cannot be read whole (more than %ld bytes?); the defaults stay", path,
                  kMaxFileSize);
    g_problemCount = 1;
    OX_FREE(text);
    return false;
  }
  const int refused = ParseGameSettings(text, size, settings, KeepProblem, path);
  // Above 16 refused lines, the summary takes the last slot: 20 refused lines leave 15 detailed
  // messages and one line saying "has 20".
  if (refused > kMaxProblems)
    std::snprintf(g_problems[kMaxProblems - 1], sizeof g_problems[0],
                  "GameSettings: %.120s has %d damaged or unknown lines; they keep their settings", path,
                  refused);
  OX_FREE(text);
  return true;
}

void ReportSettingsProblems() {
  for (int i = 0; i < g_problemCount; ++i) Logger().Log("%s", g_problems[i]);
  // The table is cleared, so a second call logs nothing until the next load.
  g_problemCount = 0;
}

bool SaveGameSettings(const GameSettings& settings) {
  char path[kMaxPath];
  char text[4096];
  const int length = FormatGameSettings(settings, text, sizeof text);
  // Settings that do not fit the 4096-byte buffer are not written at all, so the old file stays.
  if (length < 0 || !SettingsPath(path, sizeof path)) {
    Logger().Log("GameSettings: the settings cannot be written");
    return false;
  }
  // A failed atomic write returns false here without a log line of its own.
  return Orvix::WriteFileAtomically(path, text, static_cast<size_t>(length));
}
