/*
 * Parses a text script of timed key and pad-button commands into one array, then replays it as an
 * input handler. Load reads a file and Parse takes text in memory; both go through ParseText,
 * which cuts the text into lines and hands each to ParseLine, which uses SplitWords and
 * ParseKeyName. At run time Update or Advance moves a millisecond clock forward and RunDueCommands
 * applies the commands that are due, writing m_keys, which GetKeyState and GetJoyState read.
 * Commands run strictly in order through m_next, so a release held back to the next frame also
 * holds back every command after it.
 */
#include "orvix/input/inputscript.h"

#include <SDL/SDL_keysym.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvix/core/logging.h"
#include "orvix/core/orvix.h"
#include "orvix/memtrack/memtrack.h"

namespace Orvix {

// Key codes from SDL and from scripts index m_keys directly, so every SDL code must land below
// kKeyCount, where the pad buttons begin.
static_assert(SDLK_LAST <= InputScript::kKeyCount, "the script's key table must cover SDL's");

namespace {

struct KeyName {
  const char* name;
  unsigned code;
};

// Matched case-insensitively before the single-letter and numeric forms, so "UP" and "up" both
// give SDLK_UP.
const KeyName kKeyNames[] = {
    {"up", SDLK_UP},       {"down", SDLK_DOWN},   {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},
    {"space", SDLK_SPACE}, {"tab", SDLK_TAB},     {"return", SDLK_RETURN}, {"escape", SDLK_ESCAPE},
    {"lctrl", SDLK_LCTRL}, {"rctrl", SDLK_RCTRL}, {"lshift", SDLK_LSHIFT}, {"rshift", SDLK_RSHIFT},
};

// A whole number from 0 to limit - 1, and nothing else.
bool ParseIndex(const char* word, long limit, unsigned* index) {
  // errno is cleared first because strtol sets it only on overflow; an empty word (end == word),
  // trailing text such as "5x", and negative values are all rejected.
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(word, &end, 10);
  if (errno != 0 || end == word || *end != '\0' || value < 0 || value >= limit) return false;
  *index = static_cast<unsigned>(value);
  return true;
}

}  // namespace

bool InputScript::ParseKeyName(const char* word, unsigned* key) {
  // "pad" must be followed by a digit, so a bare "pad" falls through and fails as a number; "PAD3"
  // gives kKeyCount + 3 = 515.
  if (strncasecmp(word, "pad", 3) == 0 && std::isdigit(static_cast<unsigned char>(word[3]))) {
    unsigned button = 0;
    if (!ParseIndex(word + 3, InputScript::kPadButtonCount, &button)) return false;
    *key = InputScript::kKeyCount + button;
    return true;
  }
  for (const KeyName& entry : kKeyNames) {
    if (strcasecmp(word, entry.name) == 0) {
      *key = entry.code;
      return true;
    }
  }
  // Only a lone letter lands here; "ab" goes on to the numeric parse and fails. "A" gives 97.
  if (std::isalpha(static_cast<unsigned char>(word[0])) && word[1] == '\0') {
    // SDL's letter keys are their lower-case characters.
    *key = static_cast<unsigned>(std::tolower(static_cast<unsigned char>(word[0])));
    return true;
  }
  // Any other word must be a plain key code, for example "57" gives 57.
  return ParseIndex(word, InputScript::kKeyCount, key);
}

namespace {

// Splits a line into at most `maxWords` words (in place); returns the count, or
// maxWords + 1 when there are more.
int SplitWords(char* line, char** words, int maxWords) {
  int count = 0;
  char* cursor = line;
  while (*cursor != '\0') {
    while (*cursor == ' ' || *cursor == '\t') ++cursor;
    if (*cursor == '\0') break;
    // Stops at the first word past the limit without scanning further; ParseLine treats that count
    // as an error.
    if (count == maxWords) return maxWords + 1;
    words[count++] = cursor;
    while (*cursor != '\0' && *cursor != ' ' && *cursor != '\t') ++cursor;
    // Ends the word in place and steps past the separator, so the words point into the caller's
    // buffer.
    if (*cursor != '\0') *cursor++ = '\0';
  }
  return count;
}

// Reads a whole file into an owned, zero-terminated buffer; null on failure.
char* ReadWholeFile(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  char* text = nullptr;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long size = std::ftell(file);
    if (size >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      // A short read is still accepted: the text ends at the bytes actually read.
      text = OX_NEW char[static_cast<size_t>(size) + 1];
      const size_t got = std::fread(text, 1, static_cast<size_t>(size), file);
      text[got] = '\0';
    }
  }
  std::fclose(file);
  return text;
}

}  // namespace

InputScript* InputScript::Load(const char* path, char* error, size_t errorSize) {
  char* text = ReadWholeFile(path);
  if (text == nullptr) {
    std::snprintf(error, errorSize, "cannot read the input script \"%s\"", path);
    CSingleton<COrvixLogger>::Instance().Log("InputScript::Load: %s", error);
    return nullptr;
  }
  // The text is only read during parsing, so it is released whatever the result.
  InputScript* script = Parse(text, error, errorSize);
  OX_DELETE[] text;
  return script;
}

InputScript* InputScript::Parse(const char* text, char* error, size_t errorSize) {
  InputScript* script = OX_NEW InputScript;
  if (!script->ParseText(text, error, errorSize)) {
    CSingleton<COrvixLogger>::Instance().Log("InputScript::Parse: %s", error);
    OX_DELETE script;
    return nullptr;
  }
  return script;
}

InputScript::~InputScript() { OX_DELETE[] m_commands; }

bool InputScript::ParseLine(const char* text, Command* command, uint32_t previousTimeMs,
                            const char** reason) {
  char line[kMaxLineLength + 1];
  std::snprintf(line, sizeof line, "%s", text);
  // Everything from "#" on is dropped, so "100 press a # jump" parses as three words.
  char* comment = std::strchr(line, '#');
  if (comment != nullptr) *comment = '\0';
  char* words[3];
  const int count = SplitWords(line, words, 3);
  if (count < 2 || count > 3) {
    *reason = "expected TIME press KEY, TIME release KEY or TIME quit";
    return false;
  }
  char* end = nullptr;
  errno = 0;
  const unsigned long timeMs = std::strtoul(words[0], &end, 10);
  // strtoul accepts a leading minus and wraps the value, so "-1" is rejected explicitly; the
  // UINT32_MAX test matters where long is 64 bits.
  if (errno != 0 || end == words[0] || *end != '\0' || words[0][0] == '-' || timeMs > UINT32_MAX) {
    *reason = "the time is not a whole number of milliseconds";
    return false;
  }
  if (timeMs < previousTimeMs) {
    *reason = "the time is earlier than the line before";
    return false;
  }
  command->timeMs = static_cast<uint32_t>(timeMs);
  command->key = 0;
  // "quit" takes no key; "100 quit a" falls through to the format error.
  if (std::strcmp(words[1], "quit") == 0 && count == 2) {
    command->action = Action::Quit;
    return true;
  }
  if (count != 3 || (std::strcmp(words[1], "press") != 0 && std::strcmp(words[1], "release") != 0)) {
    *reason = "expected TIME press KEY, TIME release KEY or TIME quit";
    return false;
  }
  unsigned key = 0;
  if (!ParseKeyName(words[2], &key)) {
    *reason = "unknown key (give a name, a single letter, an SDL key code from 0 to 511 or pad0 to pad31)";
    return false;
  }
  // Only "press" and "release" reach here, so the first letter tells them apart.
  command->action = words[1][0] == 'p' ? Action::Press : Action::Release;
  // Key values go up to kKeyCount + 31 = 543, which fits in 16 bits.
  command->key = static_cast<uint16_t>(key);
  return true;
}

// Two passes over the text: the first counts and checks the commands, the
// second stores them in one allocation.
bool InputScript::ParseText(const char* text, char* error, size_t errorSize) {
  // Both passes parse the same text the same way, so any error is found in the first pass and the
  // second cannot fail before storing.
  for (int pass = 0; pass < 2; ++pass) {
    unsigned stored = 0;
    uint32_t previousTimeMs = 0;
    int lineNumber = 0;
    for (const char* cursor = text; *cursor != '\0';) {
      const char* lineEnd = std::strchr(cursor, '\n');
      const size_t length = lineEnd != nullptr ? static_cast<size_t>(lineEnd - cursor) : std::strlen(cursor);
      ++lineNumber;
      if (length > static_cast<size_t>(kMaxLineLength)) {
        std::snprintf(error, errorSize, "line %d: longer than %d characters", lineNumber, kMaxLineLength);
        return false;
      }
      char line[kMaxLineLength + 1];
      std::memcpy(line, cursor, length);
      line[length] = '\0';
      // Accepts Windows line ends by dropping a final carriage return.
      if (length > 0 && line[length - 1] == '\r') line[length - 1] = '\0';
      cursor += length + (lineEnd != nullptr ? 1 : 0);

      const char* firstWord = line + std::strspn(line, " \t");
      // Blank and comment-only lines are skipped without counting as commands, though they still
      // advance lineNumber for messages.
      if (*firstWord == '\0' || *firstWord == '#') continue;
      Command command{};
      const char* reason = nullptr;
      if (!ParseLine(line, &command, previousTimeMs, &reason)) {
        std::snprintf(error, errorSize, "line %d: %s", lineNumber, reason);
        return false;
      }
      previousTimeMs = command.timeMs;
      if (pass == 1) m_commands[stored] = command;
      ++stored;
    }
    if (pass == 0) {
      m_commandCount = stored;
      // A script with no commands leaves m_commands null; the second pass then stores nothing and
      // IsFinished is true at once.
      if (stored > 0) m_commands = OX_NEW Command[stored];
    }
  }
  return true;
}

bool InputScript::Update() {
  Advance(g_orvix != nullptr ? g_orvix->GetTimeKey() : 0.0f);
  return true;
}

void InputScript::Advance(float seconds) {
  // The first frame's time covers the program's start-up, not play.
  if (m_started) m_clockMs += static_cast<double>(seconds) * 1000.0;
  m_started = true;
  // Both key tables keep the script's state current from the first frame on.
  m_keyState = m_keys;
  RunDueCommands();
}

void InputScript::RunDueCommands() {
  // Cleared each frame so that only presses made in this call can hold back a release.
  std::memset(m_pressedThisFrame, 0, sizeof m_pressedThisFrame);
  while (m_next < m_commandCount && m_commands[m_next].timeMs <= m_clockMs) {
    const Command& command = m_commands[m_next];
    // For "0 press a" then "0 release a", the press runs on this frame and the release, with
    // everything after it, on the next.
    if (command.action == Action::Release && m_pressedThisFrame[command.key] != 0) break;
    switch (command.action) {
      case Action::Press:
        m_keys[command.key] = 1;
        m_pressedThisFrame[command.key] = 1;
        break;
      case Action::Release:
        m_keys[command.key] = 0;
        break;
      case Action::Quit:
        // Shutdown is only requested, and later commands that are due still run in this call.
        if (g_orvix != nullptr) g_orvix->ForceShutdown();
        break;
    }
    ++m_next;
  }
}

bool InputScript::GetKeyState(unsigned key) { return !m_disabled && key < kKeyCount && m_keys[key] != 0; }

bool InputScript::GetJoyState(unsigned pad, unsigned button) {
  // Pad buttons sit after the keys, so button 3 reads m_keys[515]; GetKeyState stops at kKeyCount
  // and never sees them.
  return !m_disabled && pad == 0 && button < kPadButtonCount && m_keys[kKeyCount + button] != 0;
}

}  // namespace Orvix
