/*
 * Reads a sprite definition file line by line and splits each line into tokens on spaces, tabs and
 * commas. Each token goes to a state machine kept in m_state. LOAD_TILEMAP statements load sheets
 * through the renderer. A SPRITE statement takes a pool record at once, fills it from TILEMAP and
 * ANIMATION, and registers it under its name at the closing brace. The first failing token ends
 * the file with a logged error.
 */
#include "orvix/render/spritedef.h"

#include <strings.h>

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "orvix/core/logging.h"

namespace Orvix {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Like atol, without its undefined overflow: leading white space, a sign,
// digits up to the first other character; no digits read as 0.
long ReadNumber(const char* token) {
  while (std::isspace(static_cast<unsigned char>(*token))) ++token;
  bool negative = false;
  if (*token == '+' || *token == '-') negative = *token++ == '-';
  long value = 0;
  for (; *token >= '0' && *token <= '9'; ++token) {
    const int digit = *token - '0';
    // The value saturates at LONG_MAX instead of overflowing: (LONG_MAX - digit) / 10 is the
    // largest value that can take one more digit.
    value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
  }
  return negative ? -value : value;
}

bool IsKeyword(const char* token, const char* keyword) { return strcasecmp(token, keyword) == 0; }

// Files written on Windows end their lines with CR LF; both forms end a line.
void NormaliseLineBreak(char* line) {
  const size_t length = std::strlen(line);
  // Turns a CR LF at the end into LF, so both endings reach the tokeniser alike.
  if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
    line[length - 2] = '\n';
    line[length - 1] = '\0';
  }
}

}  // namespace

bool SpriteDefParser::ParseFile() {
  FILE* file = std::fopen(m_path, "r");
  if (file == nullptr) return false;

  bool ok = true;
  char line[kLineBytes];
  // Reading stops at the first line that fails. The parser's state carries from one line to the
  // next, so a statement may span lines.
  while (ok && std::fgets(line, sizeof line, file) != nullptr) {
    // Counted for each fgets read, so that error messages can name the line.
    ++m_lineNumber;
    NormaliseLineBreak(line);
    ok = ParseLine(line);
  }
  std::fclose(file);

  if (!ok) CSingleton<COrvixLogger>::Instance().Log("*** ERROR: Failed to parse %s", m_path);
  // A sprite still open at the end (error or missing brace) is not
  // registered; its record goes back to the pool.
  DropUnfinishedSprite();
  return ok;
}

bool SpriteDefParser::ParseLine(char* line) {
  char* cursor = line;
  for (;;) {
    while (IsSeparator(*cursor)) ++cursor;
    char* token = cursor;
    while (*cursor != '\0' && !IsSeparator(*cursor)) ++cursor;
    // This is read before the terminator is written over the separator, because afterwards the
    // cursor points at a NUL either way.
    const bool lastOfLine = *cursor == '\0';
    *cursor = '\0';
    // A token that is empty or starts with the line break ends the line.
    if (token[0] == '\0' || token[0] == '\n') return true;
    // "//" starts a comment only at the start of a token, and it runs to the end of the line.
    if (token[0] == '/' && token[1] == '/') return true;
    if (!Feed(token)) return false;
    if (lastOfLine) return true;
    // Steps past the separator that was just overwritten.
    ++cursor;
  }
}

bool SpriteDefParser::Feed(const char* token) {
  switch (m_state) {
    case kStatement:
      return FeedStatement(token);
    case kTilemapPath:
      // The path waits in m_text until the spacing, the last of the four arguments, arrives.
      if (!StoreText(token, kPathBytes - 1, "Tilemap path")) return false;
      m_state = kTileWidth;
      return true;
    case kTileWidth:
      m_tileWidth = ReadNumber(token);
      m_state = kTileHeight;
      return true;
    case kTileHeight:
      m_tileHeight = ReadNumber(token);
      m_state = kSpacing;
      return true;
    case kSpacing: {
      const int index = m_renderer.LoadTilemap(m_text, static_cast<unsigned>(m_tileWidth),
                                               static_cast<unsigned>(m_tileHeight),
                                               static_cast<unsigned>(ReadNumber(token)));
      // The state is reset before the load result is checked, so a failed sheet does not leave the
      // parser inside the arguments.
      m_state = kStatement;
      if (index != -1) return true;
      // Only the sprites drawn from a missing sheet go undrawn: its number
      // stays taken, so the sheets after it keep theirs.
      if (m_renderer.KeepTilemapPlace(m_text) == -1) return Fail("Failed to load tilemap  %s", m_text);
      // The lost sheet is only logged and parsing goes on. The file fails only when no index is
      // left.
      CSingleton<COrvixLogger>::Instance().Log(
          "Error (%s, line %d): Failed to load tilemap  %s; the sprites drawn from it are not drawn", m_path,
          m_lineNumber, m_text);
      return true;
    }
    case kSpriteName:
      // A limit of 31 characters fits the renderer's 32-byte name keys together with the
      // terminator.
      if (!StoreText(token, RendererSDL::kSpriteNameKeyLength - 1, "Sprite name")) return false;
      m_state = kSpriteOpen;
      return true;
    case kSpriteOpen:
      // Only the first character is checked, so any text glued after "{" is ignored.
      if (token[0] != '{') return Fail("Sprite definitions must be enclosed in curly braces");
      m_state = kSpriteBody;
      return true;
    case kSpriteTilemap:
      // Stored as given: an index with no loaded sheet only makes DrawSprite draw nothing.
      m_sprite->tilemap = static_cast<int32_t>(ReadNumber(token));
      m_state = kSpriteBody;
      return true;
    case kSpriteBody:
      return FeedSpriteBody(token);
    case kAnimationOpen:
      if (token[0] != '{') return Fail("Animation definitions must be enclosed in curly braces");
      // A second ANIMATION block in one sprite starts its frame count at zero again, replacing the
      // first list.
      m_sprite->frameCount = 0;
      m_state = kFrameList;
      return true;
    case kFrameList:
      if (token[0] == '}') {
        m_state = kSpriteBody;
        return true;
      }
      if (m_sprite->frameCount >= SpriteType::kMaxFrames) {
        return Fail("Animation of sprite '%s' has more than %d frames", m_text, SpriteType::kMaxFrames);
      }
      // Only the low byte is kept, so tile 257 is stored as 1.
      m_sprite->frames[m_sprite->frameCount++] = static_cast<uint8_t>(ReadNumber(token) & 0xFF);
      return true;
  }
  return false;
}

bool SpriteDefParser::FeedStatement(const char* token) {
  if (IsKeyword(token, "SPRITE")) {
    // The record is taken before its name is known and is held in m_sprite until the closing
    // brace.
    m_sprite = m_renderer.NewSpriteType();
    if (m_sprite == nullptr) return Fail("No sprite type left in the pool for another sprite");
    m_state = kSpriteName;
    return true;
  }
  if (IsKeyword(token, "LOAD_TILEMAP")) {
    m_state = kTilemapPath;
    return true;
  }
  return Fail("Unknown keyword '%s'", token);
}

bool SpriteDefParser::FeedSpriteBody(const char* token) {
  if (token[0] == '}') {
    if (!m_renderer.RegisterSpriteType(m_text, m_sprite)) {
      CSingleton<COrvixLogger>::Instance().Log(
          "Warning (%s, line %d): Sprite '%s' is already defined; the first definition is kept", m_path,
          m_lineNumber, m_text);
      // On a duplicate name, the new record goes back to the pool.
      m_renderer.DeleteSpriteType(m_sprite);
    }
    // Cleared so that DropUnfinishedSprite does not free a record that is now registered.
    m_sprite = nullptr;
    m_state = kStatement;
    return true;
  }
  if (IsKeyword(token, "TILEMAP")) {
    m_state = kSpriteTilemap;
    return true;
  }
  if (IsKeyword(token, "ANIMATION")) {
    m_state = kAnimationOpen;
    return true;
  }
  return Fail("Unknown keyword in sprite def: '%s'", token);
}

bool SpriteDefParser::StoreText(const char* token, unsigned limit, const char* what) {
  // A token over the limit fails the file instead of being cut.
  if (std::strlen(token) > limit) return Fail("%s longer than %u characters: '%s'", what, limit, token);
  std::snprintf(m_text, sizeof m_text, "%s", token);
  return true;
}

bool SpriteDefParser::Fail(const char* format, ...) {
  // Big enough to echo a whole line along with the message text; vsnprintf cuts anything longer.
  char message[kLineBytes + 256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  CSingleton<COrvixLogger>::Instance().Log("Error (%s, line %d): %s", m_path, m_lineNumber, message);
  return false;
}

void SpriteDefParser::DropUnfinishedSprite() {
  // Freeing through DeleteSpriteType also removes any name the record may have.
  if (m_sprite != nullptr) m_renderer.DeleteSpriteType(m_sprite);
  m_sprite = nullptr;
}

}  // namespace Orvix
