/*
 * Turns SDL key presses into the text of one chat line, and limits how many incoming lines a peer
 * gets shown. Press handles Escape, Return and Backspace itself and sends every other key through
 * TypedCharacter. TypedCharacter maps letters by arithmetic and other keys through a table.
 * ChatFloodGate keeps the arrival times of the last admitted lines in a ring and refuses a line
 * while the oldest of them is still inside the window.
 */
#include "game/app/chatline.h"

#include <SDL/SDL_keysym.h>

namespace {

// Keys that type a different character with Shift, US layout.
struct ShiftedKey {
  unsigned key;
  char plain;
  char shifted;
};

// The table is searched in order, so a key listed twice would type its first entry's character;
// Space types a space with or without Shift.
constexpr ShiftedKey kShiftedKeys[] = {
    {SDLK_1, '1', '!'},
    {SDLK_2, '2', '@'},
    {SDLK_3, '3', '#'},
    {SDLK_4, '4', '$'},
    {SDLK_5, '5', '%'},
    {SDLK_6, '6', '^'},
    {SDLK_7, '7', '&'},
    {SDLK_8, '8', '*'},
    {SDLK_9, '9', '('},
    {SDLK_0, '0', ')'},
    {SDLK_MINUS, '-', '_'},
    {SDLK_EQUALS, '=', '+'},
    {SDLK_COMMA, ',', '<'},
    {SDLK_PERIOD, '.', '>'},
    {SDLK_SLASH, '/', '?'},
    {SDLK_SEMICOLON, ';', ':'},
    {SDLK_QUOTE, '\'', '"'},
    {SDLK_LEFTBRACKET, '[', '{'},
    {SDLK_RIGHTBRACKET, ']', '}'},
    {SDLK_BACKSLASH, '\\', '|'},
    {SDLK_BACKQUOTE, '`', '~'},
    {SDLK_SPACE, ' ', ' '},
};

}  // namespace

char ChatLine::TypedCharacter(unsigned key, bool shift) {
  // SDL's letter codes run in order from SDLK_a to SDLK_z, so SDLK_c with Shift gives 'A' + 2,
  // which is 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<char>((shift ? 'A' : 'a') + (key - SDLK_a));
  for (const ShiftedKey& entry : kShiftedKeys) {
    if (entry.key == key) return shift ? entry.shifted : entry.plain;
  }
  return 0;
}

void ChatLine::Open() {
  m_open = true;
  m_length = 0;
  m_text[0] = '\0';
}

ChatLine::Outcome ChatLine::Press(unsigned key, bool shift) {
  if (!m_open) return Outcome::kNone;
  if (key == SDLK_ESCAPE) {
    m_open = false;
    return Outcome::kDropped;
  }
  if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    m_open = false;
    // An empty line is closed, not sent.
    return m_length > 0 ? Outcome::kSend : Outcome::kDropped;
  }
  if (key == SDLK_BACKSPACE) {
    // Backspace on an empty line does nothing, and the zero written over the last character keeps
    // Text() terminated.
    if (m_length > 0) m_text[--m_length] = '\0';
    return Outcome::kNone;
  }
  const char typed = TypedCharacter(key, shift);
  // Once 60 characters are typed, further characters are dropped without notice, but Return still
  // sends the full line.
  if (typed != 0 && m_length < kMaxChars) {
    m_text[m_length++] = typed;
    m_text[m_length] = '\0';
  }
  return Outcome::kNone;
}

bool ChatFloodGate::Admit(uint32_t nowMs) {
  // m_shown[m_next] is the oldest of the last kMaxLines shown lines.
  if (m_count == kMaxLines && nowMs - m_shown[m_next] < kWindowMs) return false;
  // The newest time takes the oldest's slot, and m_next moves on to what is now the oldest.
  m_shown[m_next] = nowMs;
  m_next = (m_next + 1) % kMaxLines;
  if (m_count < kMaxLines) ++m_count;
  return true;
}
