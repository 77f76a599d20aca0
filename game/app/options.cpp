/*
 * Turns the command line into a GameOptions value and writes the --help text, both driven by one
 * table of options. ParseGameOptions walks argv and finds each word in kOptions by exact name.
 * When the entry names a value, it hands the following word to that entry's apply function; then
 * it checks the combinations no single option can check. PrintGameUsage walks the same table to
 * print each option with its help wrapped to the terminal, then lists the key bindings and where
 * files go. FillNetSetupChoice copies the parsed set-up options into the structure the network
 * set-up dialog fills, so command line and dialog lead to the same kind of choice.
 */
#include "game/app/options.h"

#include <SDL/SDL.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "game/app/gamesettingsstore.h"
#include "game/app/keybindings.h"
#include "game/app/netsetup.h"
#include "game/save/saveslots.h"

namespace {

// Upper bound of --scale; the help text of --scale states the same 16, so both must change
// together.
constexpr int kMaxWindowScale = 16;

// One row of kOptions: the exact word matched on the command line, the placeholder shown after it
// in the help, the help text, and the function that stores the value. A non-null placeholder also
// makes the parser consume the next word.
struct OptionSpec {
  const char* name;
  const char* valueName;  // null for a flag
  const char* help;
  // Stores the option; false (with error filled) when its value is unusable.
  bool (*apply)(GameOptions* options, const char* value, char* error, size_t errorSize);
};

// Options whose value is a name or a path: anything but empty.
bool StoreNonEmpty(const char* value, const char** field, const char* complaint, char* error,
                   size_t errorSize) {
  // Only the empty string is refused. A value that merely looks like another option, such as
  // "--server" after --connect, is stored as given, because ParseGameOptions takes the next word
  // unconditionally.
  if (value[0] == '\0') {
    std::snprintf(error, errorSize, "%s", complaint);
    return false;
  }
  *field = value;
  return true;
}

// Flag appliers return the result of the assignment, which is always true, so a flag never fails
// and repeating one only sets it again.
bool ApplyHelp(GameOptions* options, const char*, char*, size_t) { return options->help = true; }

bool ApplyHeadless(GameOptions* options, const char*, char*, size_t) { return options->headless = true; }

bool ApplyServer(GameOptions* options, const char*, char*, size_t) { return options->server = true; }

bool ApplyFind(GameOptions* options, const char*, char*, size_t) { return options->find = true; }

bool ApplyConnect(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->connectTo, "--connect needs a server address", error, errorSize);
}

// Unlike the other text options, an empty name is accepted here. --name "" is still a non-null
// name and so counts as a set-up choice.
bool ApplyName(GameOptions* options, const char* value, char*, size_t) {
  options->playerName = value;
  return true;
}

// A decimal number from low to high and nothing else.
bool ParseWholeNumber(const char* value, long low, long high, long* number) {
  char* end = nullptr;
  // errno is cleared first because strtol only sets it on failure; a value left over from an
  // earlier call would reject a good number.
  errno = 0;
  const long parsed = std::strtol(value, &end, 10);
  // strtol skips leading white space and takes a sign. errno catches a number too big for long,
  // end == value catches text with no digits, and *end catches anything after them, so "12x" and
  // "" fail while "+12" passes.
  if (errno != 0 || end == value || *end != '\0' || parsed < low || parsed > high) return false;
  *number = parsed;
  return true;
}

bool ApplyFrames(GameOptions* options, const char* value, char* error, size_t errorSize) {
  // frames is a long, so it is filled directly; the range starts at 1 because 0 is the field's
  // meaning of running until the window closes.
  if (!ParseWholeNumber(value, 1, INT_MAX, &options->frames)) {
    std::snprintf(error, errorSize, "--frames needs a whole number from 1 to %d, not \"%s\"", INT_MAX, value);
    return false;
  }
  return true;
}

bool ApplyPort(GameOptions* options, const char* value, char* error, size_t errorSize) {
  long port = 0;
  if (!ParseWholeNumber(value, 1, 65535, &port)) {
    std::snprintf(error, errorSize, "--port needs a whole number from 1 to 65535, not \"%s\"", value);
    return false;
  }
  // The range check above keeps this cast lossless, since 65535 is the largest uint16_t.
  options->port = static_cast<uint16_t>(port);
  return true;
}

bool ApplyInput(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->inputScript, "--input needs a script file", error, errorSize);
}

bool ApplyRoute(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->route, "--route needs a route file", error, errorSize);
}

bool ApplySeed(GameOptions* options, const char* value, char* error, size_t errorSize) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long seed = std::strtoull(value, &end, 10);
  // strtoull accepts a leading minus and negates the result, so "-1" would come back as a huge
  // number rather than an error; the first-character test rejects it. The UINT_MAX bound keeps the
  // later cast to unsigned exact.
  if (errno != 0 || end == value || *end != '\0' || value[0] == '-' || seed > UINT_MAX) {
    std::snprintf(error, errorSize, "--seed needs a whole number from 0 to %u, not \"%s\"", UINT_MAX, value);
    return false;
  }
  // hasSeed records that seed was given, since 0 is itself an accepted seed and cannot mark its
  // absence.
  options->hasSeed = true;
  options->seed = static_cast<unsigned>(seed);
  return true;
}

bool ApplyDumpWorld(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->worldDump, "--dump-world needs a file name", error, errorSize);
}

bool ApplyDataDir(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->dataDir, "--data-dir needs a folder", error, errorSize);
}

bool ApplySlot(GameOptions* options, const char* value, char* error, size_t errorSize) {
  long slot = 0;
  // kSlotCount bounds the slot numbers from above, and starting at 1 keeps 0 free to mean that no
  // slot was given.
  if (!ParseWholeNumber(value, 1, kSlotCount, &slot)) {
    std::snprintf(error, errorSize, "--slot needs a whole number from 1 to %d, not \"%s\"", kSlotCount,
                  value);
    return false;
  }
  options->slot = static_cast<int>(slot);
  return true;
}

bool ApplyNewQuest(GameOptions* options, const char*, char*, size_t) { return options->newQuest = true; }

bool ApplyBackup(GameOptions* options, const char*, char*, size_t) { return options->fromBackup = true; }

bool ApplyLogWindow(GameOptions* options, const char*, char*, size_t) {
  options->logWindow = true;
  return true;
}

bool ApplyTrace(GameOptions* options, const char* value, char* error, size_t errorSize) {
  return StoreNonEmpty(value, &options->trace, "--trace needs a file name", error, errorSize);
}

bool ApplyScale(GameOptions* options, const char* value, char* error, size_t errorSize) {
  long scale = 0;
  if (!ParseWholeNumber(value, 1, kMaxWindowScale, &scale)) {
    std::snprintf(error, errorSize, "--scale needs a whole number from 1 to %d, not \"%s\"", kMaxWindowScale,
                  value);
    return false;
  }
  options->scale = static_cast<int>(scale);
  return true;
}

bool ApplyFullscreen(GameOptions* options, const char*, char*, size_t) { return options->fullscreen = true; }

// The order of this table is the order of the --help listing. FindOption searches it from the top,
// so a name listed twice would only ever match its first entry.
const OptionSpec kOptions[] = {
    {"--server", nullptr, "act as the server (skips the set-up dialog)", ApplyServer},
    {"--connect", "ADDRESS", "connect to the server at ADDRESS (skips the set-up dialog)", ApplyConnect},
    {"--name", "NAME", "the player's name (skips the set-up dialog)", ApplyName},
    {"--port", "N", "the TCP port the server listens on, or the client connects to (3203 when not given)",
     ApplyPort},
    {"--slot", "N",
     "play the quest kept in slot N (1 to 3), a new one when the slot is empty; the game saves into it on "
     "every room change, every find and at exit (skips the set-up dialog)",
     ApplySlot},
    {"--new", nullptr,
     "start a new quest: in the slot --slot names, or else in the first empty one; the slot's old save "
     "becomes its backup at the first save (skips the set-up dialog)",
     ApplyNewQuest},
    {"--backup", nullptr,
     "with --slot N: when the slot's save is damaged or missing, continue from its backup (without --backup "
     "the backup is offered in a box, or, without a display, the game stops and says so)",
     ApplyBackup},
    {"--scale", "N",
     "open the window at N times the picture's size (1 to 16; without it, the largest that fits "
     "two thirds of the screen's height)",
     ApplyScale},
    {"--fullscreen", nullptr, "start filling the screen (F11 or Alt+Enter switches back)", ApplyFullscreen},
    {"--headless", nullptr, "no window and no sound device; messages go to the console", ApplyHeadless},
    {"--frames", "N", "end the game after N frames, as closing its window would", ApplyFrames},
    {"--input", "FILE",
     "play the keys of a script instead of the keyboard: lines \"TIME press KEY\", \"TIME release KEY\" or "
     "\"TIME quit\", TIME in milliseconds of game time, KEY an SDL key code or up, down, left, right, space, "
     "lctrl, tab, a letter",
     ApplyInput},
    {"--route", "FILE",
     "walk the hero along a route instead of the keyboard: lines \"go X Y C R\" (cell C, R of room X, Y), "
     "\"walk DIR MS\", \"press KEY\", \"wait MS\", \"fight\", \"quit\"; for tests",
     ApplyRoute},
    {"--seed", "N",
     "seed the random numbers with N instead of the clock, for a repeatable game; headless, every frame also "
     "lasts exactly a 60th of a second of game time",
     ApplySeed},
    {"--dump-world", "FILE",
     "at exit (and on SIGUSR1) write one line per world entity: uid, typeId, name, position, health, state, "
     "remote",
     ApplyDumpWorld},
    {"--log-window", nullptr, "open the log window at start (F12 opens and closes it while playing)",
     ApplyLogWindow},
    {"--find", nullptr,
     "look for games on the local network for 2 s (on UDP port N of --port), print one line per game found, "
     "\"NAME ADDRESS:PORT free|full\", and exit",
     ApplyFind},
    {"--data-dir", "FOLDER",
     "read the data files (sprite.def, the map, bitmaps, sounds) from FOLDER; without it the game looks in "
     "the "
     "current folder and its own folder, or, installed, in its share/prael folder",
     ApplyDataDir},
    {"--trace", "FILE",
     "write every frame one line per replica drawn in the shown room (the other hero, the monsters and "
     "their projectiles, which are numbered from 1000000): \"t=MS uid=N x=X y=Y\", MS the frame's game "
     "time in milliseconds, X and Y where it is drawn",
     ApplyTrace},
    {"--help", nullptr, "show this help and exit", ApplyHelp},
};

// Exact, case-sensitive comparison: "--port=80" or an abbreviated name is not found and becomes an
// unknown-option error.
const OptionSpec* FindOption(const char* name) {
  for (const OptionSpec& spec : kOptions)
    if (std::strcmp(spec.name, name) == 0) return &spec;
  return nullptr;
}

// Prints text in lines of at most kHelpWidth characters after the option
// column, breaking at spaces; later lines are indented to the column.
void PrintWrapped(FILE* out, const char* text) {
  // 21 is the width of the option column PrintGameUsage writes: two spaces, an 18-wide field and
  // one space. Help text then ends by column 79.
  constexpr int kHelpColumn = 21;
  constexpr int kHelpWidth = 79 - kHelpColumn;
  while (std::strlen(text) > static_cast<size_t>(kHelpWidth)) {
    int cut = kHelpWidth;
    while (cut > 0 && text[cut] != ' ') --cut;
    // After this break the whole remainder, later words included, goes out on one line.
    if (cut == 0) break;  // one word longer than the line: print it whole
    std::fprintf(out, "%.*s\n%*s", cut, text, kHelpColumn, "");
    // Skips the space the text was broken at, so the next line starts with a word.
    text += cut + 1;
  }
  std::fprintf(out, "%s\n", text);
}

}  // namespace

OptionsResult ParseGameOptions(int argc, char** argv, GameOptions* options, char* error, size_t errorSize) {
  *options = GameOptions();
  for (int i = 1; i < argc; ++i) {
    const OptionSpec* spec = FindOption(argv[i]);
    if (spec == nullptr) {
      std::snprintf(error, errorSize, "unknown option \"%s\"", argv[i]);
      return OptionsResult::Error;
    }
    const char* value = nullptr;
    if (spec->valueName != nullptr) {
      // A value-taking option as the last word has nothing to read. Otherwise the next word is
      // taken as the value whatever it looks like, and i skips past it.
      if (i + 1 >= argc) {
        std::snprintf(error, errorSize, "%s needs %s", spec->name, spec->valueName);
        return OptionsResult::Error;
      }
      value = argv[++i];
    }
    // apply writes its own message into error, so the caller gets the option-specific text rather
    // than a general one.
    if (!spec->apply(options, value, error, errorSize)) return OptionsResult::Error;
  }
  // Help wins over the combination checks below, but not over a malformed option anywhere on the
  // line, which has already returned Error.
  if (options->help) return OptionsResult::Help;
  if (options->server && options->connectTo != nullptr) {
    std::snprintf(error, errorSize, "--server and --connect exclude each other");
    return OptionsResult::Error;
  }
  // --backup only chooses which save of a named slot to continue, so it needs --slot and is
  // refused together with --new.
  if (options->fromBackup && (options->slot == 0 || options->newQuest)) {
    std::snprintf(error, errorSize, "--backup needs --slot N and excludes --new");
    return OptionsResult::Error;
  }
  return OptionsResult::Run;
}

void PrintGameUsage(FILE* out) {
  std::fprintf(out,
               "Usage: game [options]\n"
               "Without set-up options the game asks for them in the network set-up dialog.\n"
               "Without a display (or with --headless) it needs them on the command line.\n\n");
  for (const OptionSpec& spec : kOptions) {
    // 32 bytes is ample for the longest name with its value, "--dump-world FILE" or "--data-dir
    // FOLDER" at 17 characters, which also fit the 18-wide column below.
    char left[32];
    std::snprintf(left, sizeof left, "%s%s%s", spec.name, spec.valueName ? " " : "",
                  spec.valueName ? spec.valueName : "");
    std::fprintf(out, "  %-18s ", left);
    PrintWrapped(out, spec.help);
  }
  std::fprintf(
      out, "\nKeys and pad buttons (game-controller numbers; change them in the menu's Controls page):\n");
  // A freshly constructed KeyBindings, not the stored settings, so the list shows what that
  // constructor sets rather than bindings the player changed.
  const KeyBindings keys;
  for (int i = 0; i < kGameActionCount; ++i) {
    const GameAction action = static_cast<GameAction>(i);
    std::fprintf(out, "  %-18s %s", KeyBindings::Caption(action),
                 SDL_GetKeyName(static_cast<SDLKey>(keys.Key(action))));
    // Actions without a pad button print the key alone.
    if (keys.Button(action) != KeyBindings::kNoButton)
      std::fprintf(out, ", pad button %d", keys.Button(action));
    std::fprintf(out, "\n");
  }
  // The two empty string arguments fill the %-18s fields, indenting these lines to the same column
  // as the bindings above.
  std::fprintf(out,
               "  %-18s Alt+Enter also fills the screen; M mutes; F12 opens the log window; the first\n"
               "  %-18s gamepad's left stick walks too\n\n"
               "The menu (Escape): Resume, Controls, Sound (music and effects volumes), Quit; playing alone\n"
               "it stops the world.\n",
               "", "");
  std::fprintf(out,
               "\nFiles: run from the build's run folder, the game reads its data there and writes\n"
               "log.txt, %s and the memory reports (memory.log, memleaks.log, orvix-*.log) beside it.\n"
               "Installed, it reads its data from share/prael beside its own folder and writes\n"
               "  the log and the memory reports to $XDG_STATE_HOME/prael (~/.local/state/prael),\n"
               "  settings (%s) to $XDG_CONFIG_HOME/prael (~/.config/prael),\n"
               "  saves to $XDG_DATA_HOME/prael (~/.local/share/prael),\n"
               "and nothing into the folder it was started from.\n",
               kSettingsFileName, kSettingsFileName);
}

void FillNetSetupChoice(const GameOptions& options, NetSetupChoice* choice) {
  // Zeroes the whole structure first, so fields the options do not set start at zero.
  std::memset(choice, 0, sizeof *choice);
  choice->isServer = options.server;
  // snprintf cuts an address longer than the buffer and always terminates it. Without --connect
  // the default server address is used.
  std::snprintf(choice->serverAddress, sizeof choice->serverAddress, "%s",
                options.connectTo != nullptr ? options.connectTo : kDefaultServerAddress);
  // A missing --name becomes an empty name rather than a null pointer, so the structure never
  // holds a null string.
  std::snprintf(choice->playerName, sizeof choice->playerName, "%s",
                options.playerName != nullptr ? options.playerName : "");
  choice->slot = options.slot;
  choice->newQuest = options.newQuest;
  choice->fromBackup = options.fromBackup;
}
