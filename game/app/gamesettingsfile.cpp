/*
 * Reads and writes the settings text. ParseGameSettings cuts the text into lines and copies each
 * into a bounded buffer. ApplyLine trims the line and splits it at its first "=". ApplySetting
 * picks the reader for the name; each reader validates the value and writes it only when it is
 * valid, so a refused line leaves the default in place. FormatGameSettings writes every remembered
 * field under the same names the parser accepts; muted is not written.
 */
#include "game/app/gamesettingsfile.h"

#include <SDL/SDL_keysym.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/app/gamesettings.h"

namespace {

// A line longer than this is refused whole; it is never applied cut short.
constexpr size_t kMaxLineLength = 255;
constexpr const char* kKeyPrefix = "key.";
constexpr const char* kButtonPrefix = "button.";

// A decimal number from low to high and nothing else.
bool ReadNumber(const char* value, long low, long high, long* number) {
  char* end = nullptr;
  // strtol signals overflow only through errno, so errno is cleared first. end == value rejects an
  // empty value, and *end rejects trailing text such as "12x".
  errno = 0;
  const long parsed = std::strtol(value, &end, 10);
  if (errno != 0 || end == value || *end != '\0' || parsed < low || parsed > high) return false;
  *number = parsed;
  return true;
}

// Printable text that fits `size` with its zero.
bool ReadText(const char* value, char* out, size_t size) {
  const size_t length = std::strlen(value);
  // The text must leave room for the zero, so the 64-byte playerName takes at most 63 characters.
  if (length >= size) return false;
  for (size_t i = 0; i < length; ++i)
    if (static_cast<unsigned char>(value[i]) < 0x20 || value[i] == 0x7f) return false;
  std::memcpy(out, value, length + 1);
  return true;
}

bool ReadFlag(const char* value, bool* flag) {
  long number = 0;
  if (!ReadNumber(value, 0, 1, &number)) return false;
  *flag = number != 0;
  return true;
}

bool ReadInt(const char* value, long low, long high, int* out) {
  long number = 0;
  if (!ReadNumber(value, low, high, &number)) return false;
  *out = static_cast<int>(number);
  return true;
}

// One "name=value" setting; the reason it is refused, or null.
const char* ApplySetting(const char* name, const char* value, GameSettings* settings) {
  GameAction action;
  long number = 0;
  // "key.sword" looks up the action "sword". Key code 0 is refused, since the range starts at 1.
  if (std::strncmp(name, kKeyPrefix, std::strlen(kKeyPrefix)) == 0) {
    if (!KeyBindings::FromSettingName(name + std::strlen(kKeyPrefix), &action)) return "no such action";
    if (!ReadNumber(value, 1, SDLK_LAST - 1, &number)) return "not a key code";
    settings->bindings.SetKey(action, static_cast<unsigned>(number));
    return nullptr;
  }
  if (std::strncmp(name, kButtonPrefix, std::strlen(kButtonPrefix)) == 0) {
    if (!KeyBindings::FromSettingName(name + std::strlen(kButtonPrefix), &action)) return "no such action";
    if (!ReadNumber(value, KeyBindings::kNoButton, KeyBindings::kMaxButton, &number))
      return "not a pad button";
    settings->bindings.SetButton(action, static_cast<int>(number));
    return nullptr;
  }
  // A failed reader leaves its field untouched, so "damaged value" always means the old value
  // stays.
  bool read = false;
  if (std::strcmp(name, "name") == 0)
    read = ReadText(value, settings->playerName, sizeof settings->playerName);
  else if (std::strcmp(name, "address") == 0)
    read = ReadText(value, settings->serverAddress, sizeof settings->serverAddress);
  else if (std::strcmp(name, "host") == 0)
    read = ReadFlag(value, &settings->host);
  else if (std::strcmp(name, "scale") == 0)
    read = ReadInt(value, 0, GameSettings::kMaxScale, &settings->scale);
  else if (std::strcmp(name, "fullscreen") == 0)
    read = ReadFlag(value, &settings->fullscreen);
  else if (std::strcmp(name, "smooth") == 0)
    read = ReadFlag(value, &settings->smooth);
  else if (std::strcmp(name, "music") == 0)
    read = ReadInt(value, 0, GameSettings::kMaxVolume, &settings->musicVolume);
  else if (std::strcmp(name, "effects") == 0)
    read = ReadInt(value, 0, GameSettings::kMaxVolume, &settings->effectsVolume);
  else
    return "unknown setting";
  return read ? nullptr : "damaged value";
}

// Appends printf-style text at *used; *used reaches size when it does not fit.
__attribute__((format(printf, 4, 5))) void Append(char* out, size_t size, size_t* used, const char* format,
                                                  ...) {
  // Once the text is full, later calls add nothing. An encoding error also marks it full. `used`
  // can pass `size` after a cut, and FormatGameSettings reads that as "does not fit".
  if (*used >= size) return;
  va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(out + *used, size - *used, format, args);
  va_end(args);
  *used = written < 0 ? size : *used + static_cast<size_t>(written);
}

// Cuts spaces and tabs from both ends, in place.
char* Trim(char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  size_t length = std::strlen(text);
  // Trailing carriage returns are cut too, so a file with CRLF line ends reads the same as one
  // with LF.
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\r'))
    text[--length] = '\0';
  return text;
}

// The reason one line is refused, or null; `line` is changed in place.
const char* ApplyLine(char* line, GameSettings* settings) {
  char* text = Trim(line);
  // Blank and comment lines are not counted as refused. A "#" after a value is not a comment:
  // "scale=2 #" is a damaged value.
  if (text[0] == '\0' || text[0] == '#') return nullptr;
  // Only the first "=" splits the line, so a value may itself contain "=".
  char* equals = std::strchr(text, '=');
  if (equals == nullptr) return "no \"=\"";
  *equals = '\0';
  return ApplySetting(Trim(text), Trim(equals + 1), settings);
}

}  // namespace

int ParseGameSettings(const char* text, size_t size, GameSettings* settings, SettingsLineError onError,
                      void* context) {
  int refused = 0;
  int lineNumber = 0;
  size_t start = 0;
  // A last line with no newline is still read. Text that ends in a newline yields no extra empty
  // line, because `start` then reaches `size`.
  while (start < size) {
    const void* newline = std::memchr(text + start, '\n', size - start);
    const size_t end =
        newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text) : size;
    ++lineNumber;
    const size_t length = end - start;
    char line[kMaxLineLength + 1];
    // An overlong line is copied cut short only so that it can be shown in the report.
    const size_t kept = length < kMaxLineLength ? length : kMaxLineLength;
    std::memcpy(line, text + start, kept);
    line[kept] = '\0';
    const char* reason = nullptr;
    if (length > kMaxLineLength)
      reason = "line too long";
    else if (std::strlen(line) != length)
      reason = "a zero byte in the line";
    char shown[81];
    // The shown copy is taken before ApplyLine, because ApplyLine writes zeros into the line at
    // the "=" and over the trailing spaces.
    std::snprintf(shown, sizeof shown, "%.80s", line);
    if (reason == nullptr) reason = ApplyLine(line, settings);
    if (reason != nullptr) {
      ++refused;
      if (onError != nullptr) onError(context, lineNumber, shown, reason);
    }
    start = end + 1;
  }
  return refused;
}

int FormatGameSettings(const GameSettings& settings, char* out, size_t size) {
  size_t used = 0;
  Append(out, size, &used, "# Prael's settings, written by the game; a damaged line keeps its default\n");
  Append(out, size, &used, "name=%s\naddress=%s\nhost=%d\n", settings.playerName, settings.serverAddress,
         settings.host ? 1 : 0);
  Append(out, size, &used, "scale=%d\nfullscreen=%d\nsmooth=%d\n", settings.scale,
         settings.fullscreen ? 1 : 0, settings.smooth ? 1 : 0);
  Append(out, size, &used, "music=%d\neffects=%d\n", settings.musicVolume, settings.effectsVolume);
  // Each action gets a key line and a button line, in GameAction order.
  for (int i = 0; i < kGameActionCount; ++i) {
    const GameAction action = static_cast<GameAction>(i);
    Append(out, size, &used, "%s%s=%u\n", kKeyPrefix, KeyBindings::SettingName(action),
           settings.bindings.Key(action));
    Append(out, size, &used, "%s%s=%d\n", kButtonPrefix, KeyBindings::SettingName(action),
           settings.bindings.Button(action));
  }
  // Exact fits count; a text that was cut returns -1, never a partial length.
  return used < size ? static_cast<int>(used) : -1;
}
