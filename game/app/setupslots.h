// The quest part of the set-up dialog: the slot list's lines (each slot's
// name, hearts and time played) and which slot Continue, New quest and
// Launch play.
#pragma once

#include <cstddef>

#include "game/save/saveslots.h"

// What the dialog remembers of the slots it listed.
struct SetupSlots {
  SaveStatus status[kSlotCount] = {};
  int newest = 0;  // the slot saved last; 0 when no slot holds a save
};

// Reads the slots in `folder`; the list's text goes to `lines` ('\n' between
// the slots' lines), and the slot to select first to `selected`: the newest
// save, else the first empty slot, else 1.
void ListQuestSlots(const char* folder, SetupSlots* slots, char* lines, size_t size, int* selected);

// One slot's line: "1  Anna        3 hearts  0:12:05", "2  (empty)".
void FormatSlotLine(int slot, const SlotSummary& summary, char* out, size_t size);

// The slot a new quest goes to: the chosen one when it holds no save, else
// the first empty slot, else the chosen one (its save stays as the backup
// until the next save). `chosen` is 1 to kSlotCount, or 0 for none.
int NewQuestSlot(const SetupSlots& slots, int chosen);
