// The game's command-line options. The set-up dialog stays the default; the
// options exist for scripted and headless play. New options are one entry in
// the table of options.cpp (which also writes --help) and a field here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct NetSetupChoice;

struct GameOptions {
  bool help = false;
  bool headless = false;              // no window, no sound device, console boxes
  bool server = false;                // --server
  const char* connectTo = nullptr;    // --connect ADDRESS; null when not given
  const char* playerName = nullptr;   // --name NAME; null when not given
  uint16_t port = 3203;               // --port N: the game's TCP port
  long frames = 0;                    // --frames N; 0 runs until the window closes
  const char* inputScript = nullptr;  // --input FILE: keys from a script instead of the keyboard
  const char* route = nullptr;        // --route FILE: the hero walks a route (routeinput.h)
  bool hasSeed = false;               // --seed N given
  unsigned seed = 0;                  // seeds rand in place of the tick count
  const char* worldDump = nullptr;    // --dump-world FILE: the entity list, written at exit
  int slot = 0;                       // --slot N: the quest slot, 1 to 3; 0 when not given
  bool newQuest = false;              // --new: a new quest instead of the slot's save
  bool fromBackup = false;            // --backup: a damaged or missing save's backup is taken
  bool logWindow = false;             // --log-window: the debug window opens at start
  bool find = false;                  // --find: list the games on the local network and exit
  const char* dataDir = nullptr;      // --data-dir FOLDER: where the data files are; null: looked for
  const char* trace = nullptr;        // --trace FILE: the drawn places of the replicas, every frame
  int scale = 0;                      // --scale N: the window's whole multiple; 0 when not given
  bool fullscreen = false;            // --fullscreen

  // Any set-up option skips the dialog; the others keep the dialog's defaults.
  bool HasSetupChoice() const {
    return server || connectTo != nullptr || playerName != nullptr || slot != 0 || newQuest;
  }
};

enum class OptionsResult { Run, Help, Error };

// Reads argv[1..argc-1]. On Error, error holds one line saying what is wrong.
// The options point into argv.
OptionsResult ParseGameOptions(int argc, char** argv, GameOptions* options, char* error, size_t errorSize);

void PrintGameUsage(FILE* out);

// The set-up choice the options stand for, cut to fit as the dialog cuts it.
void FillNetSetupChoice(const GameOptions& options, NetSetupChoice* choice);
