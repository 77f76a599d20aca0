// NoticeList: the lines of text the game shows on screen for a few seconds
// (who joined or left, a lost connection, chat). Lines come in at the
// bottom; the oldest goes when the list is full. A line wider than the
// screen continues on the next row. Text is made printable (anything else
// shows as '?') before it is kept, since much of it comes from the peer.
#pragma once

#include <cstdint>

class NoticeList {
 public:
  static constexpr int kMaxRows = 6;
  // Glyphs in a row: the screen is 512 pixels wide, a glyph 16.
  static constexpr int kRowChars = 32;
  static constexpr uint32_t kShowMs = 4000;

  // Shows the text from nowMs for showMs milliseconds.
  void Add(uint32_t nowMs, const char* text, uint32_t showMs = kShowMs);
  // Forgets the rows whose time is up.
  void Expire(uint32_t nowMs);
  void Clear() { m_count = 0; }

  int Count() const { return m_count; }
  // Row i, oldest first.
  const char* Row(int i) const { return m_rows[i].text; }

 private:
  void AddRow(const char* text, int length, uint32_t untilMs);

  struct Notice {
    char text[kRowChars + 1];
    uint32_t untilMs;
  };
  Notice m_rows[kMaxRows] = {};
  int m_count = 0;
};
