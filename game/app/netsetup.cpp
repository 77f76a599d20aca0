/*
 * Builds the set-up dialog from a fixed control table and runs it until the player picks a role
 * and a quest slot. The dialog procedure and the waiting loop in RunNetSetupDialog share one
 * NetSetupFlags, passed to the dialog as its parameter. The procedure records the chosen slot and
 * sets setupFinished or quitRequested. The loop polls a GameFinder between event waits, refreshes
 * the found-games list and stops on setupFinished. Only then does ReadNetSetupChoice copy the
 * controls and the recorded slot into the choice, which ApplyNetSetupChoice later hands to the
 * application and its quest keeper.
 */
#include "game/app/netsetup.h"

#include <cstring>

#include "game/app/testapp.h"
#include "orvix/platform/platform.h"

using Orvix::ControlKind;
using Orvix::COrvixDialog;
using Orvix::DialogControl;
using Orvix::DialogTemplate;

namespace {

// Positions in dialog units: who and where on the left (as the dialog was
// laid out originally, with the found games under the address), the quest
// on the right.
const DialogControl kNetSetupControls[] = {
    {Orvix::IDC_STATIC, ControlKind::StaticText, "Name", 8, 7, 26, 10, Orvix::kStyleNone},
    {kNetSetupName, ControlKind::Edit, "", 7, 17, 100, 14, Orvix::kStyleNone},
    {kNetSetupClientPicture, ControlKind::Picture, kClientHeroBitmap, 112, 14, 21, 20, Orvix::kStyleNone},
    {kNetSetupServerPicture, ControlKind::Picture, kServerHeroBitmap, 112, 14, 21, 20, Orvix::kStyleNone},
    {kNetSetupServerBox, ControlKind::CheckBox, "Server", 7, 37, 45, 10, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::GroupBox, "Connect To", 7, 49, 195, 100, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::Picture, kGameIconBitmap, 28, 70, 20, 20, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::StaticText, "Server IP", 55, 64, 60, 8, Orvix::kStyleNone},
    {kNetSetupAddress, ControlKind::Edit, "", 53, 73, 102, 14, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::StaticText, "Games found on this network", 14, 93, 150, 8,
     Orvix::kStyleNone},
    {kNetSetupGameList, ControlKind::ListBox, "", 14, 103, 181, 40, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::GroupBox, "Quest", 210, 7, 195, 142, Orvix::kStyleNone},
    {kNetSetupSlotList, ControlKind::ListBox, "", 217, 19, 181, 42, Orvix::kStyleNone},
    {kNetSetupContinue, ControlKind::PushButton, "Continue", 217, 65, 56, 14, Orvix::kStyleNone},
    {kNetSetupNewQuest, ControlKind::PushButton, "New quest", 277, 65, 56, 14, Orvix::kStyleNone},
    {Orvix::IDC_STATIC, ControlKind::StaticText,
     "Launch plays the slot picked above. Continue plays the newest save. New quest starts anew in an "
     "empty slot.",
     217, 84, 181, 40, Orvix::kStyleMultiline},
    {Orvix::IDOK, ControlKind::PushButton, "Launch", 301, 155, 50, 14, Orvix::kStyleDefaultButton},
    {Orvix::IDCANCEL, ControlKind::PushButton, "Quit", 355, 155, 50, 14, Orvix::kStyleDefaultButton},
};

// The size is 412 by 176 dialog units, which fits the rightmost controls: they end at x 405 (210 +
// 195) and y 169 (155 + 14). The control count comes from the array, so adding a control needs no
// other change.
const DialogTemplate kNetSetupTemplate = {
    "Prael Network Setup",
    412,
    176,
    kGameIconBitmap,
    kNetSetupControls,
    static_cast<int>(sizeof kNetSetupControls / sizeof kNetSetupControls[0])};

// The address box and the hero picture follow the "Server" box: a server
// needs no address and shows the server's hero.
void ShowRole(COrvixDialog* dialog, bool isServer) {
  // Both hero pictures sit at the same place (112, 14), so exactly one of them is shown at a time.
  dialog->EnableItem(kNetSetupAddress, !isServer);
  dialog->ShowItem(kNetSetupClientPicture, !isServer);
  dialog->ShowItem(kNetSetupServerPicture, isServer);
}

// The slot picked in the list, 1 to kSlotCount; 0 when none is.
int PickedSlot(const COrvixDialog* dialog) { return dialog->GetListSelection(kNetSetupSlotList) + 1; }

// The dialog hides and the waiting loop ends; the game starts in `slot`.
void FinishSetup(COrvixDialog* dialog, NetSetupFlags* flags, int slot, bool newQuest) {
  flags->slot = slot;
  flags->newQuest = newQuest;
  dialog->Show(false);
  // The slot and the quest flag are stored before setupFinished, so the waiting loop finds them
  // set when it stops and reads the choice.
  flags->setupFinished = true;
}

// A game picked in the found-games list becomes the server to connect to.
void ConnectToPickedGame(COrvixDialog* dialog, const NetSetupFlags& flags) {
  // The selection is -1 when nothing is picked. The bound against games.count keeps the index
  // within the addresses ShowFoundGames last stored.
  const int line = dialog->GetListSelection(kNetSetupGameList);
  if (line < 0 || line >= flags.games.count) return;
  dialog->SetItemText(kNetSetupAddress, flags.games.addresses[line]);
  // Picking a found game makes this program a client: the Server box is cleared and the address
  // box is enabled again.
  dialog->CheckButton(kNetSetupServerBox, false);
  ShowRole(dialog, false);
}

}  // namespace

intptr_t NetSetupDialogProc(COrvixDialog* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
  // OpenNetSetupDialog stored the flags pointer as the dialog's parameter.
  NetSetupFlags* flags = reinterpret_cast<NetSetupFlags*>(dialog->GetParam());
  // Closing the window ends the dialog, posts a quit message and sets both flags, so the waiting
  // loop stops and RunNetSetupDialog returns false.
  if (message == Orvix::WM_CLOSE) {
    dialog->End(static_cast<intptr_t>(wParam));
    Orvix::PostQuitMessage(0);
    flags->quitRequested = true;
    flags->setupFinished = true;
    return 0;
  }
  if (message != Orvix::WM_COMMAND) return 0;
  // The low 16 bits of wParam hold the control identifier; the high 16 bits hold the notification
  // code, which is checked for the game list below.
  switch (static_cast<int>(wParam & 0xFFFF)) {
    case Orvix::IDOK:
      // Launch takes the slot picked in the list. With none picked, PickedSlot gives 0 and no save
      // is kept.
      FinishSetup(dialog, flags, PickedSlot(dialog), false);
      return 0;
    case kNetSetupContinue:
      // When no save exists (newest is 0), Continue does nothing; OpenNetSetupDialog disables the
      // button in that case too.
      if (flags->slots.newest != 0) FinishSetup(dialog, flags, flags->slots.newest, false);
      return 0;
    case kNetSetupNewQuest:
      // The slot NewQuestSlot chooses from the listed slots and the picked one becomes the slot,
      // and newQuest makes the quest start anew instead of loading the save.
      FinishSetup(dialog, flags, NewQuestSlot(flags->slots, PickedSlot(dialog)), true);
      return 0;
    case kNetSetupGameList:
      // Only a selection change fills in the address; other notifications from the list are
      // ignored.
      if ((wParam >> 16) == Orvix::LBN_SELCHANGE) ConnectToPickedGame(dialog, *flags);
      return 0;
    case Orvix::IDCANCEL:
      // Unlike closing the window, Quit posts no quit message and returns 1.
      dialog->End(static_cast<intptr_t>(wParam));
      flags->quitRequested = true;
      flags->setupFinished = true;
      return 1;
    case kNetSetupServerBox:
      // The box's checked state after the click decides which controls show.
      ShowRole(dialog, dialog->IsButtonChecked(kNetSetupServerBox));
      return 0;
    default:
      return 0;
  }
}

COrvixDialog* OpenNetSetupDialog(NetSetupFlags* flags) {
  // Passing the flags as the dialog's parameter lets the procedure reach them on every message.
  // The dialog has no owner window.
  COrvixDialog* dialog = COrvixDialog::Create(&kNetSetupTemplate, nullptr, NetSetupDialogProc,
                                              reinterpret_cast<intptr_t>(flags));
  if (dialog == nullptr) return nullptr;
  dialog->Show(true);
  // The dialog opens as a client with the default address; RunNetSetupDialog then overwrites the
  // name, address and role with FillNetSetupDialog.
  dialog->SetItemText(kNetSetupAddress, kDefaultServerAddress);
  dialog->ShowItem(kNetSetupClientPicture, true);
  dialog->ShowItem(kNetSetupServerPicture, false);
  char folder[1024];
  char lines[kSlotCount * 80];
  int selected = 0;
  if (SavesFolder(folder, sizeof folder)) {
    ListQuestSlots(folder, &flags->slots, lines, sizeof lines, &selected);
    dialog->SetItemText(kNetSetupSlotList, lines);
    dialog->SetListSelection(kNetSetupSlotList, selected - 1);
  }
  // Without a saves folder, slots stays zeroed by RunNetSetupDialog's initialiser, so newest is 0
  // and Continue is disabled.
  dialog->EnableItem(kNetSetupContinue, flags->slots.newest != 0);
  return dialog;
}

void ShowFoundGames(COrvixDialog* dialog, const std::vector<FoundGame>& found) {
  NetSetupFlags* flags = reinterpret_cast<NetSetupFlags*>(dialog->GetParam());
  // The picked address is copied aside before ListFoundGames rewrites flags->games, so the same
  // game can be selected again at its new line. When nothing is picked, keep stays all zero.
  const int picked = dialog->GetListSelection(kNetSetupGameList);
  char keep[sizeof flags->games.addresses[0]] = {};
  if (picked >= 0 && picked < flags->games.count)
    std::memcpy(keep, flags->games.addresses[picked], sizeof keep);
  char lines[SetupGames::kMostShown * 96];
  // The selection starts at -1 (no selection) and is set to the kept game's line when that game is
  // still listed.
  int selected = -1;
  ListFoundGames(found, keep, &flags->games, lines, sizeof lines, &selected);
  dialog->SetItemText(kNetSetupGameList, lines);
  dialog->SetListSelection(kNetSetupGameList, selected);
}

void FillNetSetupDialog(COrvixDialog* dialog, const NetSetupChoice& choice) {
  dialog->SetItemText(kNetSetupName, choice.playerName);
  dialog->SetItemText(kNetSetupAddress, choice.serverAddress);
  dialog->CheckButton(kNetSetupServerBox, choice.isServer);
  // Setting the controls directly sends no click, so the role's controls are updated here as the
  // Server box's handler would update them.
  ShowRole(dialog, choice.isServer);
}

void ReadNetSetupChoice(const COrvixDialog* dialog, NetSetupChoice* choice) {
  // Zeroing first leaves fromBackup false, since the dialog has no control for it.
  std::memset(choice, 0, sizeof *choice);
  choice->isServer = dialog->IsButtonChecked(kNetSetupServerBox);
  dialog->GetItemText(kNetSetupName, choice->playerName, sizeof choice->playerName);
  dialog->GetItemText(kNetSetupAddress, choice->serverAddress, sizeof choice->serverAddress);
  const NetSetupFlags* flags = reinterpret_cast<const NetSetupFlags*>(dialog->GetParam());
  // The slot comes from what FinishSetup recorded, not from the list's current selection.
  choice->slot = flags->slot;
  choice->newQuest = flags->newQuest;
}

bool RunNetSetupDialog(NetSetupChoice* choice, uint16_t port) {
  NetSetupFlags flags = {};
  COrvixDialog* dialog = OpenNetSetupDialog(&flags);
  if (dialog == nullptr) {
    Orvix::MessageBoxA(nullptr, "Failed to create window", "Error", Orvix::MB_OK);
    return false;
  }
  FillNetSetupDialog(dialog, *choice);
  // The list shows the games heard since its last refresh, so that a game
  // that ended leaves it.
  GameFinder finder;
  // When no UDP socket can be made, the dialog still works and the found-games list is simply
  // never refreshed.
  const bool finding = finder.Start(port);
  uint32_t shownAt = Orvix::GetTickCount();
  // Waiting for events instead of polling keeps the processor idle while the
  // player types; the finder's requests go out between the waits.
  while (!flags.setupFinished) {
    // The wait is bounded, so the finder is still polled while the player does nothing.
    Orvix::WaitPlatformEvents(0.1);
    // Once a button has finished the setup, the dialog may already be hidden, so its lists are not
    // refreshed any more.
    if (!finding || flags.setupFinished) continue;
    const uint32_t now = Orvix::GetTickCount();
    finder.Poll(now);
    // Unsigned subtraction of the ticks stays correct when the counter wraps around.
    if (now - shownAt < SetupGames::kRefreshMs) continue;
    ShowFoundGames(dialog, finder.Found());
    // Forgetting after each refresh means the next list shows only the games heard during the
    // following interval.
    finder.Forget();
    shownAt = now;
  }
  // On Quit or close, the procedure has already ended the dialog, so only a finished setup reads
  // the controls and ends it here. The dialog is freed in both cases.
  if (!flags.quitRequested) {
    ReadNetSetupChoice(dialog, choice);
    dialog->End(0);
  }
  COrvixDialog::Free(dialog);
  return !flags.quitRequested;
}

void ApplyNetSetupChoice(CTestApp* app, const NetSetupChoice& choice) {
  app->SetServer(choice.isServer);
  if (!choice.isServer) app->SetServerAddress(choice.serverAddress);
  app->SetPlayerName(choice.playerName);
  char folder[1024];
  // Slot 0 keeps no save, and without a saves folder the quest keeper is not given a slot either.
  if (choice.slot != 0 && SavesFolder(folder, sizeof folder))
    app->GetQuestKeeper().Choose(folder, choice.slot, choice.newQuest, choice.fromBackup);
}
