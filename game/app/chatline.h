// ChatLine: the line a player types a chat message into. Return opens it,
// printable characters and Backspace edit it (60 characters at most), Return
// sends it and Escape drops it. Keys come as SDL key codes with the Shift
// state, once in the frame each goes down.
#pragma once

#include <cstdint>

class ChatLine {
 public:
  static constexpr int kMaxChars = 60;

  enum class Outcome { kNone, kSend, kDropped };

  bool IsOpen() const { return m_open; }
  void Open();
  // Drops the line, as Escape does.
  void Close() { m_open = false; }
  // One key press while the line is open; kSend leaves the text in Text()
  // until the next Open.
  Outcome Press(unsigned key, bool shift);
  const char* Text() const { return m_text; }
  int Length() const { return m_length; }

  // The character an SDL key types on a US keyboard, 0 for a key that types
  // none.
  static char TypedCharacter(unsigned key, bool shift);

 private:
  bool m_open = false;
  char m_text[kMaxChars + 1] = {};
  int m_length = 0;
};

// At most kMaxLines chat lines from one peer in any kWindowMs: a peer that
// sends more has the rest dropped.
class ChatFloodGate {
 public:
  static constexpr int kMaxLines = 5;
  static constexpr uint32_t kWindowMs = 10000;

  // True when a line arriving now may be shown, and counts it.
  bool Admit(uint32_t nowMs);
  void Reset() { m_count = m_next = 0; }

 private:
  uint32_t m_shown[kMaxLines] = {};
  int m_count = 0;
  int m_next = 0;
};
