// CTestApp: the quest's objects as the room shows them (chests shut or open,
// people, finds lying free and prizes that have appeared, wares with their price under them), drawn after
// the room's tiles and before the entities, and the text box of a sign, a
// person or the opening words over the lower part of the room.
#include <cstdio>

#include "game/app/testapp.h"
#include "game/render/rendprael.h"

namespace {

constexpr int kCell = PraelRenderer::kTileSize;
constexpr int kGlyph = PraelRenderer::kGlyphSize;
// The text box: four lines of 28 glyphs with a margin, its bottom on the
// room's last row but one.
constexpr int kBoxMargin = 12;
constexpr int kBoxLineStep = 20;
constexpr int kBoxWidth = QuestBook::kTextColumns * kGlyph + 2 * kBoxMargin;
constexpr int kBoxHeight = QuestBook::kTextLines * kBoxLineStep + 2 * kBoxMargin - (kBoxLineStep - kGlyph);
constexpr int kBoxX = (512 - kBoxWidth) / 2;
constexpr int kBoxY = PraelRenderer::kFooterTop - kCell / 2 - kBoxHeight;
constexpr int kBoxBorder = 2;

// Frames of the sprites.
constexpr int kChestShut = 0, kChestOpen = 1;
constexpr int kPersonPlain = 0, kPersonSeller = 1;

bool RoomHasWares(const QuestBook& book, int roomX, int roomY) {
  for (const QuestObject& object : book.Objects()) {
    if (object.kind == QuestKind::kWare && object.roomX == roomX && object.roomY == roomY) return true;
  }
  return false;
}

}  // namespace

void CTestApp::DrawQuestObjects(void* context) { static_cast<CTestApp*>(context)->DrawRoomQuestObjects(); }

void CTestApp::DrawRoomQuestObjects() {
  if (scrolling || renderer == nullptr || !quest.IsLoaded()) return;
  Orvix::SpriteType* chest = renderer->GetSpriteType("Chest");
  Orvix::SpriteType* person = renderer->GetSpriteType("Person");
  Orvix::SpriteType* item = renderer->GetSpriteType("QuestItem");
  const bool seller = RoomHasWares(quest, roomX, roomY);
  const std::vector<QuestObject>& objects = quest.Objects();
  for (size_t i = 0; i < objects.size(); ++i) {
    const QuestObject& object = objects[i];
    if (object.roomX != roomX || object.roomY != roomY) continue;
    const int x = object.c * kCell;
    const int y = PraelRenderer::kRoomTop + object.r * kCell;
    const bool done = m_questState.IsDone(i);
    switch (object.kind) {
      case QuestKind::kChest:
        renderer->DrawSprite(chest, done ? kChestOpen : kChestShut, x, y, -1, -1);
        break;
      case QuestKind::kPerson:
        renderer->DrawSprite(person, seller ? kPersonSeller : kPersonPlain, x, y, -1, -1);
        break;
      case QuestKind::kItem:
      case QuestKind::kPrize:
        if (!done && (object.kind == QuestKind::kItem || m_questState.IsShown(i)))
          renderer->DrawSprite(item, static_cast<int>(object.item), x, y, -1, -1);
        break;
      case QuestKind::kWare:
        if (done) break;
        renderer->DrawSprite(item, static_cast<int>(object.item), x, y, -1, -1);
        {
          char price[8];
          const int length = std::snprintf(price, sizeof price, "%d", object.price);
          renderer->DrawString(x + kCell / 2 - length * kGlyph / 2, y + kCell, "%s", price);
        }
        break;
      default:
        break;  // signs and barriers are map tiles; the guardian is a monster
    }
  }
}

void CTestApp::DrawTextBox() {
  const QuestPage* page = m_textBox.Page();
  if (page == nullptr || renderer == nullptr) return;
  renderer->FillBox(kBoxX, kBoxY, kBoxWidth, kBoxHeight, 240, 224, 168);
  renderer->FillBox(kBoxX + kBoxBorder, kBoxY + kBoxBorder, kBoxWidth - 2 * kBoxBorder,
                    kBoxHeight - 2 * kBoxBorder, 24, 20, 32);
  for (size_t line = 0; line < page->size(); ++line) {
    renderer->DrawString(kBoxX + kBoxMargin, kBoxY + kBoxMargin + static_cast<int>(line) * kBoxLineStep, "%s",
                         (*page)[line].c_str());
  }
  // More pages to come: a mark in the bottom-right corner.
  if (m_textBox.PageNumber() + 1 < m_textBox.PageCount())
    renderer->DrawString(kBoxX + kBoxWidth - kBoxMargin - kGlyph, kBoxY + kBoxHeight - kGlyph - 2, "-");
}
