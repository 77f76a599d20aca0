// A hero out of hearts: it falls in a death spark with the kill sound, lies
// hidden for two seconds and stands up with three hearts at the last entrance
// it passed, a quarter of its dralms the poorer. The other program's copy
// follows the hero's health.
#include <gtest/gtest.h>

#include "game/hero/aveth.h"
#include "game/render/rendprael.h"
#include "game/sound/soundtable.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/game/hero/hero_fixtures.h"

namespace {

class HeroDeathTest : public hero_test::HeroTest {
 protected:
  void TearDown() override {
    // The sparks belong to the world.
    for (unsigned i = renderer->GetEntityCount(); i-- > 0;) {
      Entity* entity = renderer->GetEntity(i);
      if (std::string(entity->name) != "DeathSpark") continue;
      renderer->RemoveEntity(entity);
      OX_DELETE entity;
    }
    hero_test::HeroTest::TearDown();
  }
  // A hero placed on tile (column, row) as the application places it, in the
  // hero's room.
  Aveth* PlacedHero(int column, int row) {
    Aveth* hero = MakeHero(0.0f, 0.0f);
    Send(hero, Aveth::EV_PLACE, column, row);
    hero->inHeroRoom = true;
    return hero;
  }
  void Tick(Aveth* hero, float seconds) {
    Step(seconds);
    hero->Tick(seconds);
  }
  int Sparks() const {
    int count = 0;
    for (unsigned i = 0; i < renderer->GetEntityCount(); ++i)
      if (std::string(renderer->GetEntity(i)->name) == "DeathSpark") ++count;
    return count;
  }

  hero_test::SoundScope sounds;
};

TEST_F(HeroDeathTest, FallsInASparkAndStandsUpOnItsStartTileWithThreeHearts) {
  LoadWorld();
  Aveth* hero = PlacedHero(120, 83);
  hero->maxHealth = 6.0f;  // three heart containers found
  hero->currency = 40;     // a quarter is 10
  hero->currencyPending = 0;
  hero->SetPosition(Vec2(3900.0f, 2700.0f));  // walked away from the start
  hero->health = 0.5f;
  hero->TakeDamage(1.0f, DIR_LEFT, 0);
  Tick(hero, 0.016f);
  EXPECT_EQ(hero->state, Aveth::STATE_FALLEN);
  EXPECT_FALSE(hero->visible);
  EXPECT_EQ(Sparks(), 1);
  EXPECT_TRUE(sounds.TakePlay(kSoundKill));
  ASSERT_FALSE(app->gameEvents.empty());
  EXPECT_EQ(app->gameEvents.back(), std::make_pair(Aveth::kGameEventFell, 0));

  // Down, nothing moves or hurts it; the knock-back of the last hit ends.
  const float healthDown = hero->health;
  const Vec2 fellAt = hero->GetPosition();
  hero->TakeDamage(1.0f, DIR_LEFT, 0);
  Send(hero, Aveth::EV_WALK_UP);
  Send(hero, Aveth::EV_NEXT_ITEM);
  EXPECT_EQ(hero->health, healthDown);
  Tick(hero, 0.016f);
  EXPECT_EQ(hero->GetPosition(), fellAt);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_BOOMERANG);

  Tick(hero, 1.88f);
  EXPECT_EQ(hero->state, Aveth::STATE_FALLEN);
  Tick(hero, 0.11f);
  EXPECT_EQ(hero->state, Aveth::STATE_PLAYING);
  EXPECT_TRUE(hero->visible);
  EXPECT_EQ(hero->health, Aveth::kStandUpHealth);
  EXPECT_EQ(hero->maxHealth, 6.0f);
  EXPECT_EQ(hero->currency + hero->currencyPending, 30);
  EXPECT_EQ(hero->GetPosition(), Vec2(120 * 32.0f, 83 * 32.0f));
  EXPECT_EQ(Sparks(), 1);  // one fall, one spark
  // The view follows the hero (game event 1, as after stairs); the player
  // is told what the fall cost.
  ASSERT_GE(app->gameEvents.size(), 2u);
  EXPECT_EQ(app->gameEvents[app->gameEvents.size() - 2].first, 1);
  EXPECT_EQ(app->gameEvents.back(), std::make_pair(Aveth::kGameEventStoodUp, 10));
}

TEST_F(HeroDeathTest, AFallCostsAQuarterOfTheDralmsAndAtLeastFive) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {3, 3},  {5, 5},   {8, 5},
                                               {23, 5}, {24, 6}, {40, 10}, {255, 63}};
  for (const auto& [dralms, cost] : cases) EXPECT_EQ(Aveth::FallCost(dralms), cost) << dralms;
}

// The entrance: where stairs brought it down (it stays below, its way back
// up kept), or the staircase it came up by (standing on it, it does not go
// straight back down).
TEST_F(HeroDeathTest, ItStandsUpAtTheLastEntranceItPassed) {
  LoadWorld();
  struct Case {
    bool cameUp;
    Vec2 entrance;
  };
  const Case cases[] = {{false, Vec2(87.0f, 150.0f)}, {true, Vec2(109.0f, 102.0f)}};
  for (const Case& test : cases) {
    Aveth* hero = PlacedHero(118, 83);
    hero->returnPoints.push_back(Vec2(109.0f, 102.0f));
    hero->SetPosition(test.entrance * 32.0f);
    hero->PassEntrance(test.cameUp);
    hero->SetPosition(Vec2(5.0f * 512 + 200.0f, 13.0f * 352 + 100.0f));  // walked on
    hero->health = 0.0f;
    Tick(hero, 0.016f);
    ASSERT_EQ(hero->state, Aveth::STATE_FALLEN);
    Tick(hero, 2.0f);
    EXPECT_EQ(hero->state, Aveth::STATE_PLAYING);
    EXPECT_EQ(hero->GetPosition(), test.entrance * 32.0f) << test.cameUp;
    EXPECT_EQ(hero->returnPoints.size(), 1u);
    EXPECT_EQ(hero->onStairs, test.cameUp);
  }
}

TEST_F(HeroDeathTest, RemoteCopyFallsAndRisesWithTheHealthItIsSent) {
  LoadWorld();
  Aveth* hero = PlacedHero(118, 83);
  hero->SetRemote(true);
  hero->health = 0.0f;
  Tick(hero, 0.016f);
  EXPECT_EQ(hero->state, Aveth::STATE_FALLEN);
  EXPECT_EQ(Sparks(), 1);
  // It does not stand up by itself...
  Tick(hero, 5.0f);
  EXPECT_EQ(hero->state, Aveth::STATE_FALLEN);
  EXPECT_FALSE(hero->visible);
  // ...but when the player's program says it has hearts again.
  hero->SetHealth(3.0f);
  Tick(hero, 0.016f);
  EXPECT_EQ(hero->state, Aveth::STATE_PLAYING);
  EXPECT_TRUE(hero->visible);
  EXPECT_EQ(Sparks(), 1);
}

TEST_F(HeroDeathTest, HeroWithHealthLeftPlaysOn) {
  LoadWorld();
  Aveth* hero = PlacedHero(118, 83);
  hero->health = 0.25f;
  Tick(hero, 0.016f);
  EXPECT_EQ(hero->state, Aveth::STATE_PLAYING);
  EXPECT_EQ(Sparks(), 0);
}

}  // namespace
