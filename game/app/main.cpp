// Program entry: the network set-up (dialog or command line), then the game
// application is launched in the engine's frame.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "game/app/datafolder.h"
#include "game/app/frameclock.h"
#include "game/app/gamesettings.h"
#include "game/app/gamesettingsstore.h"
#include "game/app/netsetup.h"
#include "game/app/options.h"
#include "game/app/routeinput.h"
#include "game/app/testapp.h"
#include "game/net/gamefinder.h"
#include "game/save/saveslots.h"
#include "orvix/input/inputscript.h"
#include "orvix/platform/platform.h"

namespace {

// Switches to headless play; SDL reads its drivers when it starts, so this
// must come first.
void EnterHeadlessMode() {
  Orvix::SetHeadless(true);
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Appends as much of text as fits, keeping the terminating zero.
void AppendCut(char* out, size_t size, const char* text) {
  const size_t used = std::strlen(out);
  std::snprintf(out + used, size - used, "%s", text);
}

// The arguments after the program name, as Windows hands them to WinMain.
void CopyCommandLine(int argc, char** argv, char* out, size_t size) {
  out[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    if (i > 1) AppendCut(out, size, " ");
    AppendCut(out, size, argv[i]);
  }
}

// --new without --slot: the first slot that holds no quest; false when
// every slot holds one.
bool ChooseEmptySlot(NetSetupChoice* choice) {
  char folder[1024];
  if (!SavesFolder(folder, sizeof folder)) return false;
  SlotSummary summaries[kSlotCount];
  ReadSlotSummaries(folder, summaries);
  choice->slot = FirstEmptySlot(summaries);
  return choice->slot != 0;
}

// A relative --dump-world names a file in the folder the game was started
// from, which stops being the current folder once the data folder is entered.
const char* AbsolutePath(const char* path, char* out, size_t size) {
  if (path == nullptr || path[0] == '/') return path;
  char folder[kDataFolderPathSize];
  if (getcwd(folder, sizeof folder) == nullptr) return path;
  std::snprintf(out, size, "%s/%s", folder, path);
  return out;
}

// The dialog starts with the fields of the last game.
void RememberedChoice(const GameSettings& settings, NetSetupChoice* choice) {
  std::memset(choice, 0, sizeof *choice);
  choice->isServer = settings.host;
  std::snprintf(choice->serverAddress, sizeof choice->serverAddress, "%s", settings.serverAddress);
  std::snprintf(choice->playerName, sizeof choice->playerName, "%s", settings.playerName);
}

void RememberChoice(const NetSetupChoice& choice, GameSettings* settings) {
  settings->host = choice.isServer;
  std::snprintf(settings->serverAddress, sizeof settings->serverAddress, "%s", choice.serverAddress);
  std::snprintf(settings->playerName, sizeof settings->playerName, "%s", choice.playerName);
}

// The command line wins over the settings file.
Orvix::WindowOptions ChooseWindow(const GameOptions& options, const GameSettings& settings) {
  Orvix::WindowOptions window;
  window.scale = options.scale > 0 ? options.scale : settings.scale;
  window.fullscreen = options.fullscreen || settings.fullscreen;
  window.smooth = settings.smooth;
  return window;
}

// False when the game could not start (it has said why).
bool RunGame(const NetSetupChoice& choice, const GameOptions& options, const GameSettings& settings,
             Orvix::InputScript* script, RouteInput* route, int argc, char** argv) {
  CTestApp app;
  Orvix::LaunchContext context;
  std::memset(&context, 0, sizeof context);
  context.hInstance = Orvix::GetProgramInstance();
  CopyCommandLine(argc, argv, context.commandLine, sizeof context.commandLine);
  context.flags = options.logWindow ? Orvix::kLaunchOpenDebugWindow : 0;
  context.width = 512;
  context.height = 512;
  std::snprintf(context.appName, sizeof context.appName, "%s", "ORVIX App");
  ApplyNetSetupChoice(&app, choice);
  app.SetFrameLimit(options.frames);
  app.SetGamePort(options.port);
  app.SetInputScript(script);
  if (route != nullptr) app.SetRoute(route);
  app.SetWorldDumpPath(options.worldDump);
  app.SetTracePath(options.trace);
  app.SetWindowOptions(ChooseWindow(options, settings));
  app.SetSettings(settings);
  app.Launch(&context);
  return !app.StartFailed();
}

// Lists the games that answer within 2 s, one line each.
int FindGames(uint16_t port) {
  constexpr uint32_t kLookMs = 2000;
  GameFinder finder;
  if (!finder.Start(port)) {
    std::fprintf(stderr, "game: --find: no UDP socket could be made\n");
    return 1;
  }
  const uint32_t start = Orvix::GetTickCount();
  for (uint32_t now = start; now - start < kLookMs; now = Orvix::GetTickCount()) {
    finder.Poll(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const FoundGame& found : finder.Found()) {
    char address[16];
    FormatAddress(found.address, address, sizeof address);
    std::printf("%s %s:%u %s\n", found.game.name, address, found.game.port,
                found.game.slotFree ? "free" : "full");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  GameOptions options;
  char error[256];
  switch (ParseGameOptions(argc, argv, &options, error, sizeof error)) {
    case OptionsResult::Help:
      PrintGameUsage(stdout);
      return 0;
    case OptionsResult::Error:
      std::fprintf(stderr, "game: %s\nTry 'game --help'.\n", error);
      return 2;
    case OptionsResult::Run:
      break;
  }
  if (options.find) return FindGames(options.port);

  const bool headless = options.headless || Orvix::IsHeadless();
  if (headless) {
    EnterHeadlessMode();
    if (!options.HasSetupChoice()) {
      std::fprintf(stderr,
                   "game: there is no set-up dialog without a display or with --headless; give --server or "
                   "--connect ADDRESS, and --name NAME\n");
      return 2;
    }
  }

  // Read before anything starts, so that a bad script is reported at once.
  Orvix::InputScript* script = nullptr;
  if (options.inputScript != nullptr) {
    script = Orvix::InputScript::Load(options.inputScript, error, sizeof error);
    if (script == nullptr) {
      std::fprintf(stderr, "game: --input %s: %s\n", options.inputScript, error);
      return 2;
    }
  }
  RouteInput* route = nullptr;
  if (options.route != nullptr) {
    route = script == nullptr ? RouteInput::Load(options.route, error, sizeof error) : nullptr;
    if (route == nullptr) {
      std::fprintf(stderr, "game: --route %s: %s\n", options.route,
                   script != nullptr ? "give --input or --route, not both" : error);
      OX_DELETE script;
      return 2;
    }
  }

  char worldDump[2 * kDataFolderPathSize];
  options.worldDump = AbsolutePath(options.worldDump, worldDump, sizeof worldDump);
  // The data files are read by relative names, from the set-up dialog's
  // pictures on; the installed game's data is not in the folder it starts in.
  char dataError[kMaxDataFolders * (kDataFolderPathSize + 2) + 64];
  if (!EnterDataFolder(options.dataDir, dataError, sizeof dataError)) {
    Orvix::MessageBoxA(nullptr, dataError, "Critical Error", Orvix::MB_ICONERROR);
    OX_DELETE script;
    OX_DELETE route;
    return 1;
  }

  std::srand(options.hasSeed ? options.seed : Orvix::GetTickCount());
  GameSettings settings;
  LoadGameSettings(&settings);
  NetSetupChoice choice;
  if (options.HasSetupChoice()) {
    FillNetSetupChoice(options, &choice);  // and not remembered
    if (choice.newQuest && choice.slot == 0 && !ChooseEmptySlot(&choice)) {
      std::fprintf(stderr, "game: --new: every quest slot holds a quest; give --slot N to start one again\n");
      OX_DELETE script;
      OX_DELETE route;
      return 2;
    }
  } else {
    RememberedChoice(settings, &choice);
    if (!RunNetSetupDialog(&choice, options.port)) {
      OX_DELETE script;
      OX_DELETE route;
      return 0;
    }
    RememberChoice(choice, &settings);
    SaveGameSettings(settings);
  }
  // A seeded headless game runs on the frame clock, so that it plays the same
  // way every time; the clock starts before the engine first reads it.
  if (headless && options.hasSeed) FrameClock::Install();
  const bool played = RunGame(choice, options, settings, script, route, argc, argv);
  if (FrameClock::IsInstalled()) FrameClock::Uninstall();
  return played ? 0 : 1;
}
