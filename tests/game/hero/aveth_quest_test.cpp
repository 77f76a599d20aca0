// The hero in a world with a quest: it owns only its kit and its finds, Tab
// passes over what it lacks, bombs are counted and spent, and finds raise its
// hearts and its sword.
#include <gtest/gtest.h>

#include "game/hero/aveth.h"
#include "game/projectiles/projectiles.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/game/hero/hero_fixtures.h"

using hero_test::HeroTest;

TEST_F(HeroTest, AQuestHeroOwnsItsKitOnlyAndTabPassesOverTheRest) {
  LoadWorld();
  Aveth* hero = MakeHero(200.0f, 200.0f);
  // The bow shows as the arrow item. A quest hero starts with nothing pending, where a plain hero
  // has 10, and selects fire, the first owned item in Tab order.
  hero->StartQuest({{QuestItem::kKey, 1}, {QuestItem::kFire, 1}, {QuestItem::kBow, 1}});
  EXPECT_EQ(hero->keys, 1);
  EXPECT_EQ(hero->currencyPending, 0);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_FIRE);
  Send(hero, Aveth::EV_NEXT_ITEM);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_ARROW);
  Send(hero, Aveth::EV_NEXT_ITEM);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_FIRE) << "no boomerang and no bombs were found";
}

TEST_F(HeroTest, AQuestHeroWithNothingSelectsNothingAndUsesNothing) {
  LoadWorld();
  Aveth* hero = MakeHero(200.0f, 200.0f);
  // With nothing owned, the selection is 0, Tab keeps it there and using it does nothing; the
  // first find is selected at once.
  hero->StartQuest({});
  EXPECT_EQ(hero->selectedItem, 0);
  Send(hero, Aveth::EV_NEXT_ITEM);
  EXPECT_EQ(hero->selectedItem, 0);
  Send(hero, Aveth::EV_USE_ITEM);
  EXPECT_TRUE(hero->itemReady);
  hero->Give(QuestItem::kBoomerang, 1);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_BOOMERANG);
}

TEST_F(HeroTest, BombsAreCountedSpentAndRefusedAtZero) {
  LoadWorld();
  Aveth* hero = MakeHero(200.0f, 200.0f);
  hero->StartQuest({{QuestItem::kBombs, 1}});
  // extraCount holds the bombs: throwing one takes it to 0, a throw at 0 is refused, and a gift of
  // 150 is capped at 99.
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_BOMB);
  EXPECT_EQ(hero->extraCount, 1);
  Send(hero, Aveth::EV_USE_ITEM);
  EXPECT_EQ(hero->extraCount, 0);
  EXPECT_FALSE(hero->itemReady) << "the bomb was thrown";
  hero->itemReady = true;
  Send(hero, Aveth::EV_USE_ITEM);
  EXPECT_EQ(hero->extraCount, 0);
  EXPECT_TRUE(hero->itemReady) << "no bomb is thrown at 0";
  EXPECT_TRUE(hero->OwnsItem(Aveth::ITEM_BOMB)) << "the item stays, shown with its count of 0";
  hero->Give(QuestItem::kBombs, 150);
  EXPECT_EQ(hero->extraCount, 99);
  // The world owns the thrown bomb, and this world has no application to
  // release it.
  for (unsigned i = renderer->GetEntityCount(); i-- > 0;) {
    if (auto* bomb = dynamic_cast<Bomb*>(renderer->GetEntity(i))) {
      renderer->RemoveEntity(bomb);
      OX_DELETE bomb;
    }
  }
}

TEST_F(HeroTest, HeartContainersTheSwordAndTheTreasure) {
  LoadWorld();
  Aveth* hero = MakeHero(200.0f, 200.0f);
  hero->StartQuest({});
  hero->health = 1.0f;
  // From 1.0 of 3.0, a heart container raises the maximum by one to 4.0 and refills health to it.
  hero->Give(QuestItem::kHeart, 1);
  EXPECT_FLOAT_EQ(hero->maxHealth, 4.0f);
  EXPECT_FLOAT_EQ(hero->health, 4.0f);
  EXPECT_EQ(hero->heartContainers, 1);
  hero->Give(QuestItem::kSword, 1);
  EXPECT_EQ(hero->swordIndex, 1);
  // Dralms go to the pending count, to be counted in by later ticks.
  hero->Give(QuestItem::kDralms, 25);
  EXPECT_EQ(hero->currencyPending, 25);
  EXPECT_FALSE(hero->hasTreasure);
  hero->Give(QuestItem::kTreasure, 1);
  EXPECT_TRUE(hero->hasTreasure);
}
