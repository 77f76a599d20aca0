// EndingScreen: what both players read once the treasure is taken: who
// played, the time the quest took, the falls, the monsters beaten and the
// rooms seen, over the room, until a key closes it and the game goes on.
// Its rows are plain text in the game's font (at most kRowChars glyphs).
#pragma once

#include <cstdint>

struct EndingFigures {
  uint32_t seconds = 0;
  int32_t deaths = 0;
  int32_t monstersBeaten = 0;
  int32_t roomsSeen = 0;
};

class EndingScreen {
 public:
  static constexpr int kRowChars = 30;
  static constexpr int kRows = 10;
  static constexpr int kShownNameChars = 12;

  // Opens the screen for the players named (`secondName` empty or null when
  // one played alone).
  void Open(const char* firstName, const char* secondName, const EndingFigures& figures);
  void Close() { m_open = false; }
  bool IsOpen() const { return m_open; }
  const EndingFigures& Figures() const { return m_figures; }

  int RowCount() const { return m_rowCount; }
  const char* Row(int i) const { return m_rows[i]; }

 private:
  void AddRow(const char* format, ...) __attribute__((format(printf, 2, 3)));

  bool m_open = false;
  EndingFigures m_figures;
  char m_rows[kRows][kRowChars + 1] = {};
  int m_rowCount = 0;
};
