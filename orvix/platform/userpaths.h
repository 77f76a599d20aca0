// Where the program's files live. An installed game (its executable beside
// an installed data folder, see IsInstalledLayout) keeps its user files in the
// XDG base directories: settings in $XDG_CONFIG_HOME/prael, saves in
// $XDG_DATA_HOME/prael, the log and the memory reports in
// $XDG_STATE_HOME/prael (~/.config, ~/.local/share and ~/.local/state when the
// variables are unset). A game run from the build's run folder keeps them in
// the current folder, beside its data, where the tests look for them.
//
// Nothing here allocates from the heap, so the memory trackers may use it
// while the program loads.
#pragma once

#include <cstddef>

#include "orvix/core/orvixapi.h"

namespace Orvix {

enum class UserFolder { Config, Data, State };

// The folder name under each XDG base directory.
inline constexpr const char* kUserFolderName = "prael";

// The XDG folder of kind for a given value of its environment variable and of
// HOME (either may be null): the variable when it is an absolute path, else
// the fallback under home; "/prael" is appended. False when neither gives an
// absolute path or the result does not fit.
ORVIX_API bool ResolveUserFolder(UserFolder kind, const char* xdgValue, const char* home, char* out,
                                 size_t size);

// ResolveUserFolder from this process's environment (HOME, or the password
// database's home when HOME is unset). Neither creates nor logs.
ORVIX_API bool FindUserFolder(UserFolder kind, char* out, size_t size);

// The folder holding the running program (symbolic links resolved).
ORVIX_API bool GetProgramFolder(char* out, size_t size);

// The data folder an installed program in programFolder has: the install's
// data folder relative to its binary folder (../share/prael by default).
ORVIX_API bool InstalledDataFolder(const char* programFolder, char* out, size_t size);

// An installed layout: the installed data folder of programFolder exists.
ORVIX_API bool IsInstalledLayout(const char* programFolder);

// Whether this program runs installed; decided once, from its own folder.
ORVIX_API bool IsInstalled();

// Makes path and its missing parents (mode 0700 for new ones: user folders
// are private); true when path is a folder afterwards. Does not log.
ORVIX_API bool MakeFolders(const char* path);

// The folder for the user files of kind, made if missing: the XDG folder when
// installed, the current folder otherwise. False (and a log line) when it
// cannot be found or made.
ORVIX_API bool GetUserFolder(UserFolder kind, char* out, size_t size);

// GetUserFolder plus "/" plus fileName.
ORVIX_API bool GetUserFilePath(UserFolder kind, const char* fileName, char* out, size_t size);

}  // namespace Orvix
