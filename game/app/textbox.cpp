/*
 * Pages through a quest text; stepping past its last page empties the box.
 */
#include "game/app/textbox.h"

void TextBox::Open(const QuestText& text) {
  m_text = text;
  m_page = 0;
}

void TextBox::Next() {
  if (IsOpen()) ++m_page;
  if (!IsOpen()) Close();
}

void TextBox::Close() {
  m_text.clear();
  m_page = 0;
}
