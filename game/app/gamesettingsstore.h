// settings.ini in the user's settings folder ($XDG_CONFIG_HOME/prael when
// installed, the current folder when run from the build).
#pragma once

struct GameSettings;

inline constexpr const char* kSettingsFileName = "settings.ini";

// Reads the file over `settings`; a missing file leaves them as they are, a
// damaged line keeps that setting. False when there was no file to read.
bool LoadGameSettings(GameSettings* settings);

// Writes to the log what the last LoadGameSettings found wrong with the file
// (it runs before the log file is open), one line each.
void ReportSettingsProblems();

// Replaces the file atomically; false, logged, when it cannot be written.
bool SaveGameSettings(const GameSettings& settings);
