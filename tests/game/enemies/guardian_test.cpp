// Guardian: its two phases and their volleys, its 2 x 2 box on the map,
// hits without knock-back or stun, its death, the phase a replica takes from
// the state record, and what a peer without the guardian's feature is told.
#include "game/enemies/guardian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "game/net/net.h"
#include "game/net/peerfeatures.h"
#include "game/world/entitytypes.h"
#include "tests/game/enemies/monster_fixtures.h"

namespace {

using monster_test::MonsterTest;

// Room (3, 2): tiles 48 to 63 across, 22 to 32 down.
constexpr int kRoomLeft = 48;
constexpr int kRoomTop = 22;
constexpr uint8_t kWall = 48;

class GuardianTest : public MonsterTest {
 protected:
  // The room's border tiles are walls, its inside open ground.
  void WallRoom() {
    for (int column = 0; column < 16; ++column) {
      map.Cell(3, 2, column, 0) = kWall;
      map.Cell(3, 2, column, 10) = kWall;
    }
    for (int row = 0; row < 11; ++row) {
      map.Cell(3, 2, 0, row) = kWall;
      map.Cell(3, 2, 15, row) = kWall;
    }
  }
  // A guardian on room cell (c, r) that has finished rising.
  Guardian* MakeRisen(int c, int r) {
    Guardian* guardian = Make<Guardian>(kRoomLeft + c, kRoomTop + r);
    RunFrames(static_cast<int>(Guardian::kComingSeconds / kFrame) + 2);
    return guardian;
  }
  static Vec2 Cell(int c, int r) { return Vec2((kRoomLeft + c) * 32.0f, (kRoomTop + r) * 32.0f); }
};

TEST_F(GuardianTest, VolleyOfEachPhase) {
  struct Case {
    float health;
    Guardian::Phase phase;
    int balls;
  };
  const Case cases[] = {{12.0f, Guardian::PHASE_CALM, 3},
                        {6.5f, Guardian::PHASE_CALM, 3},
                        {6.0f, Guardian::PHASE_WRATH, 8},
                        {1.0f, Guardian::PHASE_WRATH, 8}};
  const Vec2 facings[] = {Vec2(0, -1), Vec2(0, 1), Vec2(-1, 0), Vec2(1, 0)};  // up, down, left, right
  for (const Case& test : cases) {
    ASSERT_EQ(Guardian::PhaseOf(test.health), test.phase) << test.health;
    for (int facing = DIR_UP; facing <= DIR_RIGHT; ++facing) {
      Vec2 balls[Guardian::kRingBalls];
      ASSERT_EQ(Guardian::VolleyDirections(test.phase, facing, balls), test.balls);
      Vec2 sum;
      for (int i = 0; i < test.balls; ++i) {
        EXPECT_NEAR(balls[i].Length(), 1.0f, 1e-5f);
        sum += balls[i];
      }
      if (test.phase == Guardian::PHASE_CALM) {
        // The fan's middle ball flies straight along the facing.
        EXPECT_NEAR(balls[1].x, facings[facing].x, 1e-5f) << facing;
        EXPECT_NEAR(balls[1].y, facings[facing].y, 1e-5f) << facing;
      } else {
        // The ring goes every way at once.
        EXPECT_NEAR(sum.Length(), 0.0f, 1e-4f);
      }
    }
  }
}

TEST_F(GuardianTest, StepsOnlyWhereItsWholeBoxFits) {
  WallRoom();
  map.Cell(3, 2, 8, 6) = kWall;  // a pillar below and right of the box at (6, 4)
  LoadWorld();
  Guardian* guardian = Make<Guardian>(kRoomLeft + 6, kRoomTop + 4);
  struct Case {
    int c, r;
    bool walkable, inRoom;
  };
  const Case cases[] = {
      {6, 4, true, true},     // covers 6..7 x 4..5
      {7, 4, true, true},     // covers 7..8 x 4..5
      {7, 5, false, true},    // its bottom-right tile is the pillar
      {6, 5, true, true},     // covers 6..7 x 5..6: beside the pillar
      {1, 1, true, true},     // the room's top-left corner inside the walls
      {0, 4, false, false},   // its left half on the room's first column, a wall
      {14, 4, false, false},  // its right half on the wall, past the room's last column
      {13, 8, true, true},    // the bottom-right corner inside the walls
      {13, 9, false, false},  // its lower half on the bottom wall
  };
  for (const Case& test : cases) {
    EXPECT_EQ(guardian->IsWalkable(Cell(test.c, test.r)), test.walkable) << test.c << ", " << test.r;
    EXPECT_EQ(guardian->IsInRoom(Cell(test.c, test.r)), test.inRoom) << test.c << ", " << test.r;
  }
}

// Calm and in wrath, chasing a hero, for half a minute: its whole box stays
// on open ground inside its room.
TEST_F(GuardianTest, NeverWalksIntoWallsOrOutOfItsRoom) {
  WallRoom();
  map.Cell(3, 2, 8, 6) = kWall;
  LoadWorld();
  MakeHero(Cell(12, 7).x, Cell(12, 7).y);
  Guardian* guardian = MakeRisen(4, 4);
  for (int frame = 0; frame < 1800; ++frame) {
    if (frame == 900) guardian->health = Guardian::kWrathHealth;
    RunFrames(1);
    for (int i = 0; i < 4; ++i) {
      const int column = static_cast<int>(guardian->position.x) / 32 + i % 2;
      const int row = static_cast<int>(guardian->position.y) / 32 + i / 2;
      ASSERT_GE(column, kRoomLeft + 1) << "frame " << frame;
      ASSERT_LE(column, kRoomLeft + 14) << "frame " << frame;
      ASSERT_GE(row, kRoomTop + 1) << "frame " << frame;
      ASSERT_LE(row, kRoomTop + 9) << "frame " << frame;
      ASSERT_FALSE(column == kRoomLeft + 8 && row == kRoomTop + 6) << "on the pillar, frame " << frame;
    }
  }
  EXPECT_EQ(guardian->phase, Guardian::PHASE_WRATH);
  EXPECT_EQ(guardian->speed, Guardian::kWrathSpeed);
}

TEST_F(GuardianTest, HitsTakeHealthWithoutKnockBackOrStun) {
  LoadWorld();
  Guardian* guardian = MakeRisen(6, 4);
  const Vec2 at = guardian->position;
  guardian->TakeDamage(2.0f, DIR_RIGHT, 0);
  EXPECT_FLOAT_EQ(guardian->health, Guardian::kHealth - 2.0f);
  EXPECT_TRUE(guardian->flashing);
  EXPECT_EQ(guardian->position, at);
  guardian->TakeDamage(2.0f, DIR_RIGHT, 0);  // while flashing: ignored
  EXPECT_FLOAT_EQ(guardian->health, Guardian::kHealth - 2.0f);
  guardian->flashing = false;
  guardian->TakeDamage(-1.0f, DIR_NONE, 0);  // the boomerang's: a flash, no stun, no healing
  EXPECT_FLOAT_EQ(guardian->health, Guardian::kHealth - 2.0f);
  EXPECT_NE(guardian->state, enemy::STATE_STUNNED);
  EXPECT_TRUE(guardian->flashing);
}

TEST_F(GuardianTest, ACalmShotIsAFanInItsFacing) {
  LoadWorld();
  Guardian* guardian = MakeRisen(3, 3);
  EventParam down(static_cast<int32_t>(DIR_DOWN));
  guardian->SendEvent(enemy::EV_TURN_AND_FIRE, &down, nullptr);
  RunFrames(40);
  const std::vector<Entity*> balls = Named("EnergyBall");
  ASSERT_EQ(balls.size(), static_cast<size_t>(Guardian::kFanBalls));
  for (Entity* ball : balls) EXPECT_GT(ball->position.y, guardian->position.y + 32.0f) << "flies down";
}

TEST_F(GuardianTest, WrathBeginsWithARingOfBalls) {
  LoadWorld();
  Guardian* guardian = MakeRisen(6, 4);
  guardian->TakeDamage(Guardian::kHealth - Guardian::kWrathHealth, DIR_NONE, 0);
  RunFrames(40);
  EXPECT_EQ(guardian->phase, Guardian::PHASE_WRATH);
  EXPECT_EQ(CountNamed("EnergyBall"), Guardian::kRingBalls);
}

TEST_F(GuardianTest, DiesOnceInASparkOnEachOfItsTiles) {
  LoadWorld();
  Guardian* guardian = MakeRisen(6, 4);
  guardian->health = 1.0f;
  guardian->TakeDamage(3.0f, DIR_UP, 0);
  EXPECT_TRUE(guardian->removed);
  EXPECT_EQ(CountNamed("DeathSpark"), 4);
  guardian->Dead();
  EXPECT_EQ(CountNamed("DeathSpark"), 4);
}

// A replica learns its health from the record and shows the phase it calls
// for; it fires only when told.
TEST_F(GuardianTest, ReplicaTakesItsPhaseFromTheRecord) {
  LoadWorld();
  Guardian* original = MakeRisen(6, 4);
  original->health = 5.0f;
  NetStream stream(256);
  ASSERT_TRUE(original->WriteState(&stream));
  EXPECT_EQ(stream.Size(), Entity::kStateRecordBytes + enemy::kStateExtensionBytes);

  Guardian* replica = Make<Guardian>(kRoomLeft + 6, kRoomTop + 4);
  replica->uid = original->uid;
  replica->SetRemote(true);
  ASSERT_TRUE(replica->ReadState(&stream));
  original->health = Guardian::kHealth;  // the original stays calm and quiet
  original->state = 0;
  RunFrames(120);
  EXPECT_EQ(replica->phase, Guardian::PHASE_WRATH);
  EXPECT_EQ(CountNamed("EnergyBall"), 0) << "a replica's wrath waits for the server's message 9";
}

TEST(GuardianPeerType, APeerWithoutTheFeatureIsToldOfABlueGorrit) {
  struct Case {
    int32_t typeId;
    uint32_t features;
    int32_t told;
  };
  const Case cases[] = {{TYPE_GUARDIAN, kOwnFeatures, TYPE_GUARDIAN},
                        {TYPE_GUARDIAN, kFeatureGuardian, TYPE_GUARDIAN},
                        {TYPE_GUARDIAN, 0, TYPE_GORRIT_BLUE},
                        {TYPE_GUARDIAN, kFeatureRoundTrip | kFeatureGoodbye, TYPE_GORRIT_BLUE},
                        {TYPE_SNAKE, 0, TYPE_SNAKE},
                        {TYPE_PUSHBLOCK, kOwnFeatures, TYPE_PUSHBLOCK}};
  for (const Case& test : cases)
    EXPECT_EQ(TypeIdForPeer(test.typeId, test.features), test.told) << test.typeId << " " << test.features;
}

}  // namespace
