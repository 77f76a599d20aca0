// A client's projectiles on the server hit the monsters where that client
// saw them: the sword's beam, fire, bombs and arrows as far back as its
// player saw the world when he attacked or used the item; the boomerang,
// which the client draws where the server's states put it, only as far back
// as it drew the monsters behind those states.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/hero/aveth.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "tests/game/projectiles/projectile_fixtures.h"

using projectile_test::ProjectileTest;
using projectile_test::TestEnemy;

namespace {

// The client's hero on the server throws right from (200, 200). The monster
// stood in every projectile's way at (260, 200) until tick 80, and was then
// knocked to (260, 330), out of all their reach, where it stands at tick 100,
// the server's newest.
constexpr int kStoodUntilTick = 80;
const Vec2 kSeenPlace(260.0f, 200.0f);
const Vec2 kPlaceNow(260.0f, 330.0f);

class SeenProjectileTest : public ProjectileTest {
 protected:
  TestEnemy* MakeKnockedMonster() {
    TestEnemy* monster = MakeEnemy(kPlaceNow.x, kPlaceNow.y);
    for (int tick = 70; tick <= 100; ++tick)
      monster->track.Add(tick, tick <= kStoodUntilTick ? kSeenPlace : kPlaceNow);
    return monster;
  }
  // The newest entity of the world, a projectile the hero's action made.
  ProjectileEntity* Thrown(unsigned countBefore) {
    if (renderer->GetEntityCount() == countBefore) return nullptr;
    Entity* last = renderer->GetEntity(renderer->GetEntityCount() - 1);
    if (std::find(made.begin(), made.end(), last) == made.end()) made.push_back(last);
    return dynamic_cast<ProjectileEntity*>(last);
  }
};

}  // namespace

TEST_F(SeenProjectileTest, EachWeaponHitsTheMonsterWhereItsPlayerSawIt) {
  enum Weapon { kBeam, kFire, kBomb, kArrow, kBoomerang };
  struct Case {
    const char* what;
    Weapon weapon;
    double attackBack, itemBack, itemLag;
    bool hits;
  } const cases[] = {
      {"beam seen 25 ticks back", kBeam, 25.0, 0.0, 0.0, true},
      {"beam seen now", kBeam, 0.0, 25.0, 25.0, false},
      {"fire seen 25 ticks back", kFire, 0.0, 25.0, 0.0, true},
      {"fire seen 15 ticks back, after the knock", kFire, 25.0, 15.0, 0.0, false},
      {"bomb seen 25 ticks back", kBomb, 0.0, 25.0, 0.0, true},
      {"bomb seen now", kBomb, 25.0, 0.0, 0.0, false},
      {"arrow seen 30 ticks back", kArrow, 0.0, 30.0, 0.0, true},
      {"arrow seen now", kArrow, 0.0, 0.0, 0.0, false},
      {"boomerang drawn 22 ticks behind the newest", kBoomerang, 0.0, 25.0, 22.0, true},
      {"boomerang drawn with the newest", kBoomerang, 25.0, 25.0, 0.0, false},
  };
  for (const Case& c : cases) {
    Aveth* hero = MakeWorldHero(200.0f, 200.0f, 1);
    hero->currency = 1;
    hero->SetDirection(DIR_RIGHT);
    hero->attackView = SeenView::OfTick(100.0 - c.attackBack, 100.0);
    hero->itemView = SeenView::OfTick(100.0 - c.itemBack, 100.0);
    hero->itemLagTicks = hero->itemView.LagWithin(c.itemLag);
    TestEnemy* monster = MakeKnockedMonster();
    ProjectileEntity* thrown = nullptr;
    if (c.weapon == kBoomerang) {
      hero->selectedItem = Aveth::ITEM_BOOMERANG;
      TickWorld(0.016f);  // the boomerangs settle in the hero's hand
      Send(hero, Aveth::EV_USE_ITEM);
      thrown = static_cast<ProjectileEntity*>(hero->GetBoomerangInUse());
    } else {
      const unsigned before = renderer->GetEntityCount();
      hero->selectedItem = c.weapon == kFire   ? Aveth::ITEM_FIRE
                           : c.weapon == kBomb ? Aveth::ITEM_BOMB
                                               : Aveth::ITEM_ARROW;
      Send(hero, c.weapon == kBeam ? Aveth::EV_ATTACK : Aveth::EV_USE_ITEM);
      thrown = Thrown(before);
    }
    ASSERT_NE(thrown, nullptr) << c.what;
    for (int frame = 0; frame < 120 && thrown->state != 0 && thrown->visible && monster->blows.empty();
         ++frame)
      Fly(thrown, 1);
    EXPECT_EQ(!monster->blows.empty(), c.hits) << c.what;
    if (c.weapon != kBoomerang) Release(thrown);
    Release(monster);
    ReleaseHero(hero);
  }
}
