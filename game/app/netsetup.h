// The network set-up dialog the game shows before the engine starts: the
// player's name, whether this program is the server, the server's address
// (typed, or picked from the games found on the local network) and the
// quest slot to play (Continue, New quest, or the slot picked in the list).
#pragma once

#include <cstdint>

#include "game/app/setupgames.h"
#include "game/app/setupslots.h"
#include "orvix/platform/dialog.h"

class CTestApp;

// What the player chose, read from the dialog (or from the command line).
struct NetSetupChoice {
  bool isServer;
  char serverAddress[24];  // at most 23 characters
  char playerName[64];     // at most 63 characters
  int slot;                // the quest slot, 1 to 3; 0 keeps no save
  bool newQuest;           // a new quest in the slot instead of its save
  bool fromBackup;         // a damaged or missing save's backup is taken without asking
};

// Connects the dialog procedure with the loop that waits for the player.
struct NetSetupFlags {
  bool setupFinished;  // the loop may stop
  bool quitRequested;  // the program is to end
  SetupSlots slots;    // the quest slots as the list shows them
  SetupGames games;    // the games the found-games list shows
  int slot;            // the slot chosen when the setup finished; 0 keeps no save
  bool newQuest;       // New quest was pressed
};

// Control identifiers of the set-up dialog.
enum NetSetupControl : int {
  kNetSetupServerBox = 1003,
  kNetSetupAddress = 1005,
  kNetSetupName = 1006,
  kNetSetupClientPicture = 1008,
  kNetSetupServerPicture = 1009,
  kNetSetupSlotList = 1010,
  kNetSetupContinue = 1011,
  kNetSetupNewQuest = 1012,
  kNetSetupGameList = 1013,
};

// Data files of the pictures and the icon; a missing file leaves its place empty.
inline constexpr const char* kServerHeroBitmap = "netsetup_server.bmp";
inline constexpr const char* kClientHeroBitmap = "netsetup_client.bmp";
inline constexpr const char* kGameIconBitmap = "prael_icon.bmp";
inline constexpr const char* kDefaultServerAddress = "127.0.0.1";

// The dialog procedure; its parameter is the NetSetupFlags to set. Returns
// TRUE (1) only for "Quit".
intptr_t NetSetupDialogProc(Orvix::COrvixDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Creates the dialog, shows it and puts it in the client state, with the
// quest slots of the saves folder listed and the newest save (else the first
// empty slot) selected; null when it cannot be made. Release it with
// COrvixDialog::Free.
Orvix::COrvixDialog* OpenNetSetupDialog(NetSetupFlags* flags);

// Shows the games found so far in the found-games list, keeping the picked
// one selected while it is still there.
void ShowFoundGames(Orvix::COrvixDialog* dialog, const std::vector<FoundGame>& found);

// Puts a choice's name, address and role into the dialog's controls, as the
// player would.
void FillNetSetupDialog(Orvix::COrvixDialog* dialog, const NetSetupChoice& choice);

// Clears the choice and fills it from the dialog's controls and the slot
// chosen.
void ReadNetSetupChoice(const Orvix::COrvixDialog* dialog, NetSetupChoice* choice);

// Shows the dialog, starting with `choice`'s name, address and role, and
// waits for the player, whose choice then replaces it, listing the games that answer
// on UDP `port` anew every SetupGames::kRefreshMs. False when the player quit
// or the dialog could not be made (the player has then been told).
bool RunNetSetupDialog(NetSetupChoice* choice, uint16_t port);

// Hands the choice to the application; a server never receives the address.
// The quest slot lies in the saves folder of the user's data folder.
void ApplyNetSetupChoice(CTestApp* app, const NetSetupChoice& choice);
