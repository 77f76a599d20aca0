// The hero's fire and bomb: what they hurt, how they knock, when they end.
#include <gtest/gtest.h>

#include "game/hero/aveth.h"
#include "game/hero/sword.h"
#include "game/projectiles/projectiles.h"
#include "game/sound/soundtable.h"
#include "game/world/effects.h"
#include "tests/game/projectiles/projectile_fixtures.h"

using hero_test::SoundScope;
using projectile_test::ProjectileTest;
using projectile_test::TestEnemy;

// The fire is placed 32 pixels below the hero, as a throw down would place it, and launched at 60
// pixels a second with a damage of 1.0.
TEST_F(ProjectileTest, AFireThrownDownCreepsOneTileThenBurnsEightTenthsOfASecond) {
  SoundScope sounds;
  Aveth* hero = MakeWorldHero(200.0f, 100.0f, 0);
  hero->SetDirection(DIR_DOWN);
  // Cleared here so that the final check shows the fire's ending hands the item back.
  hero->itemReady = false;
  Fire* fire = Make<Fire>(&server, renderer.get(), hero);
  fire->SetPosition(Vec2(200.0f, 132.0f));
  fire->Launch(DIR_DOWN, 60.0f, 1.0f);
  EXPECT_TRUE(sounds.TakePlay(kSoundFire)) << "thrown in the local hero's room";
  EXPECT_EQ(fire->GetDirection(), DIR_UP) << "its own direction is the reverse";

  // At 60 pixels a second, a frame of 1/60 s moves the fire one pixel. So the loop counts pixels
  // until travelled reaches kCreepPixels, and the cap of 100 stops it if the fire never gets
  // there.
  const float frame = 1.0f / 60.0f;
  int creeping = 0;
  while (fire->travelled < Fire::kCreepPixels && creeping < 100) creeping += Fly(fire, 1, frame);
  EXPECT_EQ(creeping, 32) << "one pixel a frame at 60 pixels a second";
  EXPECT_NEAR(fire->GetPosition().y, 164.0f, 0.01f);
  EXPECT_FLOAT_EQ(fire->GetPosition().x, 200.0f);

  // Fly stops as soon as state reaches 0, so the return value is the number of burning frames. 0.8
  // s is 48 frames of 1/60 s; up to a frame and a half either way is allowed.
  const int burning = Fly(fire, 100, frame);
  EXPECT_NEAR(burning * frame, 0.8f, 1.5f * frame);
  EXPECT_EQ(fire->state, 0);
  EXPECT_NEAR(fire->GetPosition().y, 164.0f, 0.01f) << "it burns in place";
  EXPECT_TRUE(hero->itemReady) << "the hero may use his item again";
}

// 512 pixels to the right of the hero puts the fire outside the room he stands in, so its launch
// plays no sound.
TEST_F(ProjectileTest, AFireOutsideTheHerosRoomIsNotHeard) {
  SoundScope sounds;
  MakeWorldHero(200.0f, 100.0f, 0);
  Fire* fire = Make<Fire>(&server, renderer.get(), nullptr);
  fire->SetPosition(Vec2(200.0f + 512.0f, 132.0f));
  fire->Launch(DIR_DOWN, 60.0f, 1.0f);
  EXPECT_FALSE(sounds.TakePlay(kSoundFire));
}

TEST_F(ProjectileTest, FireBurnsEveryoneItTouchesOnceAFlashAndKnocksEnemiesAwayFromTheThrower) {
  Aveth* thrower = MakeWorldHero(190.0f, 200.0f, 0);
  TestEnemy* enemy = MakeEnemy(210.0f, 200.0f);
  Rock* passingRock = Make<Rock>(&server, renderer.get());
  passingRock->SetPosition(Vec2(200.0f, 200.0f));
  Fire* fire = Make<Fire>(&server, renderer.get(), thrower);
  fire->SetPosition(Vec2(200.0f, 200.0f));
  fire->Launch(DIR_RIGHT, 60.0f, 1.0f);
  // Setting travelled straight to the creep distance skips the creeping, so the fire is burning
  // from the first tick.
  fire->travelled = Fire::kCreepPixels;  // already burning in place

  // One tick touches both the enemy 10 pixels to the right and the thrower 10 pixels to the left.
  // The enemy gets a blow of 1.0 knocked right. The thrower's health falls from 3.0 to 2.5.
  Fly(fire, 1);
  EXPECT_EQ(enemy->blows, (std::vector<TestEnemy::Blow>{{1.0f, DIR_RIGHT}}));
  EXPECT_FLOAT_EQ(thrower->health, 2.5f) << "the thrower is burnt too";
  EXPECT_EQ(thrower->pushDirection, DIR_LEFT) << "back the way he threw";
  EXPECT_FLOAT_EQ(passingRock->health, 0.0f) << "projectiles are not burnt";

  // The second tick shows the difference: the enemy does not flash and takes another blow, but the
  // hero still flashes from the first burn and is not hurt again.
  Fly(fire, 1);
  EXPECT_EQ(enemy->blows.size(), 2u) << "an enemy that does not flash burns each frame";
  EXPECT_FLOAT_EQ(thrower->health, 2.5f) << "a flashing hero is spared";
  // Once the enemy flashes after its next blow, three more ticks add only one blow (2 to 3). The
  // fire keeps burning after each hit.
  enemy->flashOnHit = true;
  Fly(fire, 3);
  EXPECT_EQ(enemy->blows.size(), 3u);
  EXPECT_NE(fire->state, 0) << "the fire is not used up";
}

// Everything here belongs to the client's connection, so ten ticks of fire leave the enemy unhit
// and the hero at his full 3.0.
TEST_F(ProjectileTest, AClientsFireHurtsNothing) {
  Aveth* hero = MakeWorldHero(190.0f, 200.0f, 0, &client);
  TestEnemy* enemy = MakeEnemy(210.0f, 200.0f, &client);
  Fire* fire = Make<Fire>(&client, renderer.get(), hero);
  fire->SetPosition(Vec2(200.0f, 200.0f));
  fire->Launch(DIR_RIGHT, 60.0f, 1.0f);
  Fly(fire, 10);
  EXPECT_TRUE(enemy->blows.empty());
  EXPECT_FLOAT_EQ(hero->health, 3.0f);
}

// Hero distances in the comments add 32 to the plain distance, and the limit is 60. Enemies are
// measured plainly, so 60 is still hurt and 61 is spared.
TEST_F(ProjectileTest, ABombsBlastReachesEnemiesWithinSixtyPixelsAndHeroesWithinTwentyEight) {
  SoundScope sounds;
  Aveth* dropper = MakeWorldHero(200.0f, 180.0f, 0);  // 20 + 32 = 52: hurt
  Aveth* spared = MakeWorldHero(200.0f, 230.0f, 1);   // 30 + 32 = 62: spared
  dropper->itemReady = false;
  TestEnemy* nearEnemy = MakeEnemy(240.0f, 200.0f);  // 40: hurt
  TestEnemy* edgeEnemy = MakeEnemy(140.0f, 200.0f);  // 60: hurt
  TestEnemy* farEnemy = MakeEnemy(200.0f, 261.0f);   // 61: spared
  Bomb* bomb = Make<Bomb>(&server, renderer.get(), dropper);
  bomb->SetPosition(Vec2(200.0f, 200.0f));
  bomb->Launch(DIR_DOWN, 60.0f, 2.0f);
  EXPECT_TRUE(sounds.TakePlay(kSoundBombDrop));

  // At 0.016 s a frame, 62 frames make 0.992 s and 63 make 1.008 s. The bomb ends on the first
  // tick at or past one second.
  const int frames = Fly(bomb, 100);
  EXPECT_EQ(frames, 63) << "the fuse burns a second";
  EXPECT_EQ(bomb->state, 0);
  EXPECT_TRUE(sounds.TakePlay(kSoundBombBlow));
  EXPECT_EQ(bomb->GetPosition(), Vec2(200.0f, 200.0f)) << "a bomb does not move";
  // Both hurt enemies take a single blow of the bomb's 2.0, in the launch direction. The dropper
  // above the bomb is pushed up.
  const std::vector<TestEnemy::Blow> knockedDown = {{2.0f, DIR_DOWN}};
  EXPECT_EQ(nearEnemy->blows, knockedDown) << "enemies are knocked the dropper's way";
  EXPECT_EQ(edgeEnemy->blows, knockedDown);
  EXPECT_TRUE(farEnemy->blows.empty());
  EXPECT_FLOAT_EQ(dropper->health, 2.0f) << "a hero is hurt by his own bomb";
  EXPECT_EQ(dropper->pushDirection, DIR_UP);
  EXPECT_FLOAT_EQ(spared->health, 3.0f);
  EXPECT_TRUE(dropper->itemReady);

  // The Smoke entities are gathered in the world's order, as offsets from the bomb. That makes
  // both the count and the order part of the check.
  std::vector<Vec2> puffs;
  for (unsigned i = 0; i < renderer->GetEntityCount(); ++i) {
    const Entity* entity = renderer->GetEntity(i);
    if (dynamic_cast<const Smoke*>(entity) != nullptr)
      puffs.push_back(entity->position - Vec2(200.0f, 200.0f));
  }
  const std::vector<Vec2> expectedPuffs = {{0.0f, 0.0f},   {16.0f, 32.0f},  {-16.0f, 32.0f}, {32.0f, 0.0f},
                                           {-32.0f, 0.0f}, {16.0f, -32.0f}, {-16.0f, -32.0f}};
  EXPECT_EQ(puffs, expectedPuffs) << "seven puffs around the bomb, in this order";
}

TEST_F(ProjectileTest, ABombAtTheRoomsEdgeIsTakenAwayUnexploded) {
  SoundScope sounds;
  TestEnemy* enemy = MakeEnemy(30.0f, 200.0f);
  Bomb* bomb = Make<Bomb>(&server, renderer.get(), nullptr);
  bomb->SetPosition(Vec2(2.0f, 200.0f));
  bomb->Launch(DIR_LEFT, 60.0f, 2.0f);
  // At x = 2, heading left, the bomb ends on its very first tick. It plays no blow sound, hurts
  // nothing and leaves no smoke.
  EXPECT_EQ(Fly(bomb, 100), 1);
  EXPECT_EQ(bomb->state, 0);
  EXPECT_FALSE(sounds.TakePlay(kSoundBombBlow));
  EXPECT_TRUE(enemy->blows.empty());
  for (unsigned i = 0; i < renderer->GetEntityCount(); ++i)
    EXPECT_EQ(dynamic_cast<const Smoke*>(renderer->GetEntity(i)), nullptr) << "no smoke without a blast";
}

// A client's bomb still counts down and plays its blow sound, but the enemy beside it takes no
// blow.
TEST_F(ProjectileTest, AClientsBombBlowsUpButHurtsNothing) {
  SoundScope sounds;
  TestEnemy* enemy = MakeEnemy(220.0f, 200.0f, &client);
  Bomb* bomb = Make<Bomb>(&client, renderer.get(), nullptr);
  bomb->SetPosition(Vec2(200.0f, 200.0f));
  bomb->Launch(DIR_UP, 60.0f, 2.0f);
  Fly(bomb, 100);
  EXPECT_EQ(bomb->state, 0);
  EXPECT_TRUE(sounds.TakePlay(kSoundBombBlow));
  EXPECT_TRUE(enemy->blows.empty());
}
