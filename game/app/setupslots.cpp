/*
 * Builds the set-up dialog's slot list and picks which quest slot to select and which one a new
 * quest goes to. ListQuestSlots reads every slot's summary and formats each one with
 * FormatSlotLine. It joins the lines in one buffer and stores each listed status in SetupSlots.
 * NewQuestSlot only reads those stored statuses, so a list has to be made first.
 */
#include "game/app/setupslots.h"

#include <cstdio>

namespace {

// Room for the name in a line of the list, whose box is about 38 glyphs wide.
constexpr int kShownNameChars = 12;

void FormatTime(float seconds, char* out, size_t size) {
  // A negative time shows as 0:00:00, and hours never wrap; for example 3725 s prints 1:02:05.
  const unsigned whole = seconds > 0.0f ? static_cast<unsigned>(seconds) : 0;
  std::snprintf(out, size, "%u:%02u:%02u", whole / 3600, whole / 60 % 60, whole % 60);
}

}  // namespace

void FormatSlotLine(int slot, const SlotSummary& summary, char* out, size_t size) {
  switch (summary.status) {
    case SaveStatus::Loaded: {
      char time[32];
      FormatTime(summary.game.questSeconds, time, sizeof time);
      const int hearts = static_cast<int>(summary.game.maxHealth);
      // The name is padded or cut to exactly 12 characters, and "heart " keeps the time column
      // aligned with "hearts".
      std::snprintf(out, size, "%d  %-*.*s %2d heart%s %s", slot, kShownNameChars, kShownNameChars,
                    summary.game.playerName[0] != '\0' ? summary.game.playerName : "(no name)", hearts,
                    hearts == 1 ? " " : "s", time);
      return;
    }
    case SaveStatus::Missing:
      std::snprintf(out, size, "%d  (empty)", slot);
      return;
    case SaveStatus::TooNew:
      std::snprintf(out, size, "%d  (saved by a newer Prael)", slot);
      return;
    // Damaged, NotSaved and any status outside the cases fall through to the damaged line below.
    case SaveStatus::Damaged:
    case SaveStatus::NotSaved:
      break;
  }
  std::snprintf(out, size, "%d  (damaged save)", slot);
}

void ListQuestSlots(const char* folder, SetupSlots* slots, char* lines, size_t size, int* selected) {
  SlotSummary summaries[kSlotCount];
  ReadSlotSummaries(folder, summaries);
  size_t used = 0;
  lines[0] = '\0';
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    slots->status[slot - 1] = summaries[slot - 1].status;
    char line[80];
    FormatSlotLine(slot, summaries[slot - 1], line, sizeof line);
    const int written = std::snprintf(lines + used, size - used, "%s%s", slot > 1 ? "\n" : "", line);
    // A line that does not fit is cut back off, and later slots are left out of the text and of
    // `status`.
    if (written < 0 || static_cast<size_t>(written) >= size - used) {
      lines[used] = '\0';  // no line cut short
      break;
    }
    used += static_cast<size_t>(written);
  }
  slots->newest = NewestSlot(summaries);
  const int empty = FirstEmptySlot(summaries);
  *selected = slots->newest != 0 ? slots->newest : empty != 0 ? empty : 1;
}

int NewQuestSlot(const SetupSlots& slots, int chosen) {
  // Out-of-range values, including 0 for none, go on to the scan.
  if (chosen >= 1 && chosen <= kSlotCount && slots.status[chosen - 1] == SaveStatus::Missing) return chosen;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (slots.status[slot - 1] == SaveStatus::Missing) return slot;
  // With no empty slot, the chosen slot is overwritten, or slot 1 when none was chosen.
  return chosen >= 1 && chosen <= kSlotCount ? chosen : 1;
}
