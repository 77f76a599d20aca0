#include "game/app/noticelist.h"

#include <cstring>

void NoticeList::Add(uint32_t nowMs, const char* text, uint32_t showMs) {
  if (text == nullptr) return;
  const int length = static_cast<int>(std::strlen(text));
  for (int start = 0; start < length; start += kRowChars) {
    const int rest = length - start;
    AddRow(text + start, rest < kRowChars ? rest : kRowChars, nowMs + showMs);
  }
}

void NoticeList::AddRow(const char* text, int length, uint32_t untilMs) {
  if (m_count == kMaxRows) {
    std::memmove(&m_rows[0], &m_rows[1], sizeof(Notice) * (kMaxRows - 1));
    --m_count;
  }
  Notice& row = m_rows[m_count++];
  for (int i = 0; i < length; ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    row.text[i] = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?';
  }
  row.text[length] = '\0';
  row.untilMs = untilMs;
}

// Rows go in the order they came, each after its own time: a short notice
// below a long chat line leaves while the line stays.
void NoticeList::Expire(uint32_t nowMs) {
  int kept = 0;
  for (int i = 0; i < m_count; ++i) {
    // Wrap-safe: the time is up once now has passed the row's end.
    if (static_cast<int32_t>(m_rows[i].untilMs - nowMs) > 0) m_rows[kept++] = m_rows[i];
  }
  m_count = kept;
}
