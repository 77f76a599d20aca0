// TextBox: what a sign, a person or the opening words say, shown one page at
// a time. The sword key turns the page; past the last one the box closes.
#pragma once

#include <cstddef>

#include "game/world/questbook.h"

class TextBox {
 public:
  // Shows the first page; a text without pages leaves the box closed.
  void Open(const QuestText& text);
  // The next page, or closed after the last.
  void Next();
  void Close();
  bool IsOpen() const { return m_page < m_text.size(); }
  // The page shown; null while closed.
  const QuestPage* Page() const { return IsOpen() ? &m_text[m_page] : nullptr; }
  size_t PageNumber() const { return m_page; }
  size_t PageCount() const { return m_text.size(); }

 private:
  QuestText m_text;
  size_t m_page = 0;
};
