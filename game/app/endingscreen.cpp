/*
 * Builds the ending screen's fixed rows of text from the players' names and the quest's figures,
 * in the order the screen shows them.
 */
#include "game/app/endingscreen.h"

#include <cstdarg>
#include <cstdio>

void EndingScreen::AddRow(const char* format, ...) {
  // Rows past kRows are dropped; Open adds exactly ten rows.
  if (m_rowCount == kRows) return;
  va_list args;
  va_start(args, format);
  std::vsnprintf(m_rows[m_rowCount++], kRowChars + 1, format, args);
  va_end(args);
}

void EndingScreen::Open(const char* firstName, const char* secondName, const EndingFigures& figures) {
  m_figures = figures;
  m_rowCount = 0;
  AddRow("THE TREASURE IS FOUND!");
  AddRow("%s", "");
  const bool two = secondName != nullptr && secondName[0] != '\0';
  if (two)
    AddRow("%.*s & %.*s", kShownNameChars, firstName, kShownNameChars, secondName);
  else
    AddRow("%.*s", kShownNameChars, firstName != nullptr ? firstName : "");
  AddRow("%s", "");
  // For example, 3725 seconds shows as 1:02:05, and 125 seconds shows as 2:05.
  const uint32_t hours = figures.seconds / 3600;
  const uint32_t minutes = figures.seconds / 60 % 60;
  const uint32_t seconds = figures.seconds % 60;
  if (hours > 0)
    AddRow("TIME TAKEN %u:%02u:%02u", hours, minutes, seconds);
  else
    AddRow("TIME TAKEN %u:%02u", minutes, seconds);
  AddRow("DEATHS %d", figures.deaths);
  AddRow("MONSTERS BEATEN %d", figures.monstersBeaten);
  AddRow("ROOMS SEEN %d", figures.roomsSeen);
  AddRow("%s", "");
  AddRow("PRESS A KEY");
  m_open = true;
}
