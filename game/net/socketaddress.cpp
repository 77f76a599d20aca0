// Dotted-quad address texts.
#include <cstdio>
#include <cstring>

#include "game/net/socket.h"

bool IsDottedQuad(const char* text) {
  if (text == nullptr) return false;
  const size_t length = std::strlen(text);
  if (length > 15) return false;
  int dots = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] == '.') {
      ++dots;
    } else if (text[i] < '0' || text[i] > '9') {
      return false;
    }
  }
  // Only the dots are counted here, so "1..2.3" passes; ParseDottedQuad then refuses the empty
  // part.
  return dots == 3;
}

bool ParseDottedQuad(const char* text, NetAddress& out) {
  if (!IsDottedQuad(text)) return false;
  uint8_t bytes[4] = {};
  const char* cursor = text;
  for (int part = 0; part < 4; ++part) {
    unsigned value = 0;
    int digits = 0;
    // Each part's digits build up one by one, so "256" fails on its third digit, while "0001"
    // still reads as 1.
    for (; *cursor >= '0' && *cursor <= '9'; ++cursor, ++digits) {
      value = value * 10 + static_cast<unsigned>(*cursor - '0');
      if (value > 255) return false;  // no silent wrap into another address
    }
    // A part with no digits, such as a leading dot or two dots together, makes the whole text
    // fail.
    if (digits == 0) return false;
    bytes[part] = static_cast<uint8_t>(value);
    // Steps over the separator; after the fourth part the cursor is on the terminator, since only
    // three dots were allowed.
    if (*cursor == '.') ++cursor;
  }
  std::memcpy(out.address, bytes, sizeof bytes);
  return true;
}

void FormatAddress(const NetAddress& address, char* text, size_t size) {
  if (text == nullptr || size == 0) return;
  // snprintf cuts the text to size and always ends it with a zero.
  std::snprintf(text, size, "%u.%u.%u.%u", address.address[0], address.address[1], address.address[2],
                address.address[3]);
}
