// Aveth's finds. Every program gives a find to its copies of both heroes (as
// pickups do), so each program's copy of a hero owns the same items, keys and
// bombs, and a replica's item use does on one program what it did on the
// other.
#include <algorithm>

#include "game/hero/aveth.h"

namespace {

// A bomb find that would pass this is cut to it: 95 bombs and a find of 10 give 99.
constexpr int32_t kMaxBombs = 99;
// maxHealth stops here, though heartContainers keeps counting every heart found.
constexpr float kMaxHearts = 16.0f;  // two rows of the HUD

}  // namespace

// Turns quest items on, so OwnsItem reads the has-flags instead of granting every item. It clears
// the finds and gives the kit in order; currency and maxHealth are left as they were. Give may
// pick a selection along the way: with a kit of bombs then a boomerang, the bombs select
// ITEM_BOMB, which the boomerang then keeps.
void Aveth::StartQuest(const std::vector<QuestKitEntry>& kit) {
  questItems = true;
  hasBoomerang = hasFire = hasBow = hasBombs = hasTreasure = false;
  heartContainers = 0;
  keys = 0;
  extraCount = 0;
  currencyPending = 0;
  for (const QuestKitEntry& entry : kit) Give(entry.item, entry.count);
  // A selection still owned after the kit stays; otherwise it is cleared and the loop below takes
  // the first owned item from boomerang to arrow, leaving 0 when none is owned.
  if (!OwnsItem(selectedItem)) selectedItem = 0;
  for (int item = ITEM_BOOMERANG; item <= ITEM_ARROW && selectedItem == 0; ++item) {
    if (OwnsItem(item)) selectedItem = item;
  }
}

// Only keys, bombs and dralms use count; the other finds give one and ignore it.
void Aveth::Give(QuestItem item, int count) {
  switch (item) {
    case QuestItem::kKey:
      for (int i = 0; i < count; ++i) AddKey();
      break;
    case QuestItem::kBombs:
      hasBombs = true;
      extraCount = std::min(extraCount + count, kMaxBombs);
      // Finding bombs selects them only when the current selection is not owned.
      if (!OwnsItem(selectedItem)) selectedItem = ITEM_BOMB;
      break;
    case QuestItem::kDralms:
      AddCurrency(count);
      break;
    case QuestItem::kHeart:
      ++heartContainers;
      maxHealth = std::min(maxHealth + 1.0f, kMaxHearts);
      // A heart refills health to the new maximum.
      health = maxHealth;
      break;
    case QuestItem::kSword:
      // A sword find raises the level to 1 at least and never lowers a better sword.
      swordIndex = std::max<int32_t>(swordIndex, 1);
      break;
    case QuestItem::kBoomerang:
      hasBoomerang = true;
      if (!OwnsItem(selectedItem)) selectedItem = ITEM_BOOMERANG;
      break;
    case QuestItem::kFire:
      hasFire = true;
      if (!OwnsItem(selectedItem)) selectedItem = ITEM_FIRE;
      break;
    case QuestItem::kBow:
      hasBow = true;
      if (!OwnsItem(selectedItem)) selectedItem = ITEM_ARROW;
      break;
    case QuestItem::kTreasure:
      hasTreasure = true;
      break;
  }
}

bool Aveth::OwnsItem(int item) const {
  // Without quest items every item from boomerang to arrow counts as owned; any other number is
  // never owned.
  if (!questItems) return item >= ITEM_BOOMERANG && item <= ITEM_ARROW;
  switch (item) {
    case ITEM_BOOMERANG:
      return hasBoomerang;
    case ITEM_FIRE:
      return hasFire;
    case ITEM_BOMB:
      return hasBombs;
    case ITEM_ARROW:
      return hasBow;
    default:
      return false;
  }
}

bool Aveth::Holds(QuestItem item) const {
  switch (item) {
    case QuestItem::kKey:
      return keys > 0;
    case QuestItem::kBombs:
      // Bombs count as held only while some are left, not just when the flag is set.
      return hasBombs && extraCount > 0;
    case QuestItem::kDralms:
      // Only the counted currency is held, not the amount still pending.
      return currency > 0;
    case QuestItem::kHeart:
      return heartContainers > 0;
    case QuestItem::kSword:
      return swordIndex >= 1;
    case QuestItem::kBoomerang:
      return OwnsItem(ITEM_BOOMERANG);
    case QuestItem::kFire:
      return OwnsItem(ITEM_FIRE);
    case QuestItem::kBow:
      return OwnsItem(ITEM_ARROW);
    case QuestItem::kTreasure:
      return hasTreasure;
  }
  // Reached only for a value outside the enum's cases.
  return false;
}
