// The hero's items and sword beam as the hero throws them, and what happens
// to projectiles whose hero leaves the world while they fly.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/hero/aveth.h"
#include "game/hero/sword.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "tests/game/projectiles/projectile_fixtures.h"

using projectile_test::ProjectileTest;
using projectile_test::TestEnemy;

namespace {

// Adds a way to pick up the entity a hero's action just put into the world.
class HeroItemTest : public ProjectileTest {
 protected:
  // The last entity of the world when it is a new one of the type a throw
  // should have made, else null; the fixture releases it.
  template <typename T>
  T* TakeLastThrown() {
    const unsigned count = renderer->GetEntityCount();
    if (count == 0) return nullptr;
    Entity* last = renderer->GetEntity(count - 1);
    T* thrown = dynamic_cast<T*>(last);
    // An entity already in made is one the test knows about, so it is not counted as a new throw.
    // That is why a second attempt that adds nothing returns null.
    if (thrown == nullptr || std::find(made.begin(), made.end(), last) != made.end()) return nullptr;
    // Pushing the entity into made hands its release to TearDown.
    made.push_back(thrown);
    return thrown;
  }
};

}  // namespace

// Each case starts from a hero at (200, 200), so each spawn point is 32 pixels from him in the way
// he faces. Fire and bomb face the reverse of the throw, while the arrow keeps it. Only the arrow
// costs one currency (5 to 4).
TEST_F(HeroItemTest, FireBombsAndArrowsAreThrownThirtyTwoPixelsAheadAndBlockTheNextItem) {
  const struct {
    int item;
    int heroFacing;
    Vec2 spawnedAt;
    int ownDirection;
    float speed, damage;
    int currencyAfter;
  } cases[] = {
      {Aveth::ITEM_FIRE, DIR_DOWN, {200.0f, 232.0f}, DIR_UP, 60.0f, 1.0f, 5},
      {Aveth::ITEM_BOMB, DIR_LEFT, {168.0f, 200.0f}, DIR_RIGHT, 60.0f, 2.0f, 5},
      {Aveth::ITEM_ARROW, DIR_UP, {200.0f, 168.0f}, DIR_UP, 320.0f, 1.0f, 4},
  };
  // ReleaseHero clears the local hero, so each case's new hero becomes the local hero again.
  for (const auto& testCase : cases) {
    Aveth* hero = MakeWorldHero(200.0f, 200.0f, 0);
    hero->currency = 5;
    hero->selectedItem = testCase.item;
    hero->SetDirection(testCase.heroFacing);
    const unsigned before = renderer->GetEntityCount();
    Send(hero, Aveth::EV_USE_ITEM);
    ASSERT_EQ(renderer->GetEntityCount(), before + 1) << testCase.item;
    ProjectileEntity* thrown = TakeLastThrown<ProjectileEntity>();
    ASSERT_NE(thrown, nullptr) << testCase.item;
    EXPECT_EQ(thrown->GetPosition(), testCase.spawnedAt) << testCase.item;
    EXPECT_EQ(thrown->GetDirection(), testCase.ownDirection) << testCase.item;
    EXPECT_FLOAT_EQ(thrown->speed, testCase.speed) << testCase.item;
    EXPECT_EQ(hero->currency, testCase.currencyAfter) << testCase.item;
    EXPECT_FALSE(hero->itemReady) << testCase.item;
    EXPECT_FLOAT_EQ(hero->busyTime, Aveth::kSwingSeconds) << testCase.item;
    EXPECT_FLOAT_EQ(hero->swingTime, Aveth::kSwingSeconds) << testCase.item;

    // While itemReady is false, using the item again adds no entity.
    Send(hero, Aveth::EV_USE_ITEM);
    EXPECT_EQ(renderer->GetEntityCount(), before + 1) << testCase.item << ": one item at a time";
    // Ending the thrown item hands the item back. The entity stays in made and is released in
    // TearDown.
    thrown->Dead();
    EXPECT_TRUE(hero->itemReady) << testCase.item;
    ReleaseHero(hero);
  }
}

// The enemy stands 36 pixels to the right, just past the spawn point at x 232. One currency is
// enough for the arrow.
TEST_F(HeroItemTest, TheDamageOfEachItemReachesWhatItHits) {
  const struct {
    int item;
    float damage;
  } cases[] = {{Aveth::ITEM_FIRE, 1.0f}, {Aveth::ITEM_BOMB, 2.0f}, {Aveth::ITEM_ARROW, 1.0f}};
  for (const auto& testCase : cases) {
    Aveth* hero = MakeWorldHero(200.0f, 200.0f, 0);
    hero->currency = 1;
    hero->selectedItem = testCase.item;
    hero->SetDirection(DIR_RIGHT);
    TestEnemy* enemy = MakeEnemy(236.0f, 200.0f);
    Send(hero, Aveth::EV_USE_ITEM);
    ProjectileEntity* thrown = TakeLastThrown<ProjectileEntity>();
    ASSERT_NE(thrown, nullptr);
    // Only the first blow's amount is checked, since a fire can strike more than once while it
    // burns.
    Fly(thrown, 100);
    ASSERT_FALSE(enemy->blows.empty()) << testCase.item;
    EXPECT_FLOAT_EQ(enemy->blows.front().amount, testCase.damage) << testCase.item;
    // The enemy is released so that the next case's item meets only its own enemy.
    Release(enemy);
    ReleaseHero(hero);
  }
}

// With swordIndex 2 the beam carries 3.0 damage. It starts on the hero himself rather than 32
// pixels ahead.
TEST_F(HeroItemTest, AnAttackAtFullHealthThrowsABeamOfTheSwordsDamageUntilItEnds) {
  Aveth* hero = MakeWorldHero(200.0f, 200.0f, 0);
  hero->swordIndex = 2;
  hero->SetDirection(DIR_RIGHT);
  Send(hero, Aveth::EV_ATTACK);
  ThrowSword* beam = TakeLastThrown<ThrowSword>();
  ASSERT_NE(beam, nullptr);
  EXPECT_FALSE(hero->beamReady);
  EXPECT_EQ(beam->GetPosition(), Vec2(200.0f, 200.0f));
  EXPECT_FLOAT_EQ(beam->speed, 350.0f);
  EXPECT_FLOAT_EQ(beam->damage, 3.0f);
  // Clearing swingTime means only beamReady can hold back the second attack.
  hero->swingTime = 0.0f;
  Send(hero, Aveth::EV_ATTACK);
  EXPECT_EQ(TakeLastThrown<ThrowSword>(), nullptr) << "one beam at a time";
  // At 350 pixels a second, a frame of 0.016 s moves about 5.6 pixels, so the 280 pixels to x 480
  // take about 50 of the 100 frames. Ending there hands beamReady back.
  Fly(beam, 100);
  EXPECT_EQ(beam->state, 0) << "it ends at the room's edge";
  EXPECT_GT(beam->GetPosition().x, 480.0f);
  EXPECT_TRUE(hero->beamReady);
}

TEST_F(HeroItemTest, AProjectileWhoseHeroLeavesTheWorldFliesOnWithoutHim) {
  Aveth* thrower = MakeWorldHero(200.0f, 100.0f, 0);
  Aveth* leaving = MakeWorldHero(300.0f, 200.0f, 1);
  TestEnemy* enemy = MakeEnemy(200.0f, 300.0f);

  Fire* fire = Make<Fire>(&server, renderer.get(), leaving);
  fire->SetPosition(Vec2(300.0f, 232.0f));
  fire->Launch(DIR_DOWN, 60.0f, 1.0f);
  Arrow* arrow = Make<Arrow>(&server, renderer.get(), leaving);
  arrow->SetPosition(Vec2(200.0f, 232.0f));
  arrow->Launch(DIR_DOWN, 320.0f, 1.0f);
  Rock* rock = Make<Rock>(&server, renderer.get());
  rock->SetPosition(Vec2(300.0f, 100.0f));
  // Launched down from (300, 100), the rock's path crosses (300, 200), where the leaving hero and
  // later the newcomer stand.
  rock->Launch(DIR_DOWN, 350.0f);
  ASSERT_EQ(rock->GetHero(1), leaving);

  // Releasing the hero clears the fire's owner handle. The rock no longer finds hero 1, though it
  // still finds hero 0.
  ReleaseHero(leaving);  // the client dropped
  EXPECT_EQ(fire->owner.Get(), nullptr);
  EXPECT_EQ(rock->GetHero(1), nullptr);
  EXPECT_EQ(rock->GetHero(0), thrower);

  // A new hero 1 standing where the rock flies is not one the rock knows.
  Aveth* newcomer = MakeWorldHero(300.0f, 200.0f, 1);
  // The newcomer keeps his 3.0 health while the rock flies through his spot. The position check
  // shows the rock did move.
  Fly(rock, 20);
  EXPECT_FLOAT_EQ(newcomer->health, 3.0f);
  EXPECT_NE(rock->GetPosition().y, 100.0f);

  // The arrow flies down from (200, 232) to the enemy at (200, 300). Losing its owner does not
  // stop it from striking.
  Fly(arrow, 100);
  EXPECT_EQ(arrow->state, 0);
  EXPECT_EQ(enemy->blows.size(), 1u) << "still a hero's arrow: it hits the enemy";
  Fly(fire, 200);
  EXPECT_EQ(fire->state, 0) << "it burns out and tells nobody";
}
