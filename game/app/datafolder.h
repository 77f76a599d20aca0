// Where the game's data files are. They are read by names relative to the
// current folder, so the game makes the folder it finds current before
// anything loads.
#pragma once

#include <cstddef>

// A folder holding any of these is the data folder; what it lacks of the
// rest is then a damaged data file, reported by the part that loads it, not
// a reason to look elsewhere.
inline constexpr const char* kDataFolderMarks[] = {"sprite.def", "overworld1.wmap", "sounds"};

// The folders to look in, in order, and how many (at most kMaxDataFolders):
// only dataDirOption when it is given; installed, the data folder beside the
// program's folder (../share/prael); otherwise the current folder (the build's
// run folder, or a test's copy of it), then the program's own folder.
inline constexpr int kMaxDataFolders = 2;
constexpr size_t kDataFolderPathSize = 4096;
int ListDataFolderCandidates(const char* dataDirOption, bool installed, const char* programFolder,
                             const char* currentFolder, char (*out)[kDataFolderPathSize]);

// Makes the first candidate that holds a mark the current folder.
// False when none does (or it cannot be entered); error then names every
// place looked at.
bool EnterDataFolder(const char* dataDirOption, char* error, size_t errorSize);
