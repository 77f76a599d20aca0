// A client's replicas of the server's monsters move, turn and fire only as
// the server tells them, and end a hit where its report says; the server's
// copy of the client's hero uses the item the client chose.
#include <gtest/gtest.h>

#include <string>

#include "game/net/netmessages.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "game/world/entitytypes.h"
#include "tests/game/net/replication_fixtures.h"

using replication_test::InRoom;
using replication_test::Payload;

namespace {

class ReplicaTest : public replication_test::ReplicationTest {
 protected:
  // A client whose hero stands in room (7, 7).
  void StartClient() {
    app->isServer = false;
    MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  }
  // A blue Pelvok replica, as message 3 makes it, that has finished appearing.
  Entity* SpawnReplica(uint32_t uid, Vec2 at) {
    Deliver(MSG_SPAWN, Payload().AddRecord(uid, TYPE_PELVOK_BLUE, at));
    Entity* replica = renderer->FindEntity(static_cast<int>(uid));
    if (replica != nullptr) replica->harmlessTime = 0.0f;
    return replica;
  }
  void Play(float seconds) {
    for (float played = 0.0f; played < seconds; played += 1.0f / 60.0f) TickWorld(1.0f / 60.0f);
  }
  int Rocks() const {
    int rocks = 0;
    for (unsigned i = 0; i < renderer->GetEntityCount(); ++i)
      rocks += dynamic_cast<Rock*>(renderer->GetEntity(i)) != nullptr;
    return rocks;
  }
};

}  // namespace

// Outside the client's hero's room no state reaches a replica: it stands
// where it was made, and a turn sent for it neither moves it nor fires.
TEST_F(ReplicaTest, AReplicaOutsideTheClientsRoomStandsAndDoesNotFire) {
  StartClient();
  const Vec2 made = InRoom(8, 7);
  Entity* replica = SpawnReplica(20, made);
  ASSERT_NE(replica, nullptr);
  EXPECT_EQ(replica->target, made) << "a new replica's goal is where it stands";
  Play(1.0f);
  EXPECT_EQ(replica->GetPosition(), made);
  Deliver(MSG_TURN_FIRE, Payload().Add(uint32_t{20}).Add(int32_t{DIR_RIGHT}));
  EXPECT_EQ(LogLines("CTestApp::netRecvData: 20, outside this hero's room, does not turn"), 1);
  Play(1.0f);
  EXPECT_EQ(replica->GetPosition(), made);
  EXPECT_EQ(Rocks(), 0);
}

// In the client's room a turn fires, and the replica stays in its tile
// whatever goal its last step had left it (here one five tiles to its left).
TEST_F(ReplicaTest, ATurnInTheClientsRoomFiresAndKeepsTheReplicaInItsTile) {
  StartClient();
  const Vec2 made = InRoom(7, 7, 160.0f);
  Entity* replica = SpawnReplica(21, made);
  ASSERT_NE(replica, nullptr);
  Play(0.1f);
  replica->target = made - Vec2(160.0f, 0.0f);
  Deliver(MSG_TURN_FIRE, Payload().Add(uint32_t{21}).Add(int32_t{DIR_RIGHT}));
  Play(0.6f);  // the shot comes half a second after the turn
  EXPECT_EQ(Rocks(), 1);
  EXPECT_EQ(replica->GetDirection(), DIR_RIGHT);
  Play(0.5f);
  EXPECT_EQ(replica->GetPosition(), made);
}

// The report's place is the one after the server's knock-back; the client's
// rules would knock the replica a tile further.
TEST_F(ReplicaTest, AHitReportLeavesTheReplicaWhereTheReportSays) {
  StartClient();
  Entity* replica = SpawnReplica(22, InRoom(7, 7, 160.0f));
  ASSERT_NE(replica, nullptr);
  Play(0.1f);
  const Vec2 knocked = InRoom(7, 7, 160.0f) + Vec2(32.0f, 0.0f);
  Deliver(MSG_HIT, Payload().AddHit(22, knocked, 1.0f, 0.5f, DIR_RIGHT, 0));
  EXPECT_EQ(replica->GetPosition(), knocked);
  EXPECT_EQ(replica->health, 1.0f);
  EXPECT_TRUE(replica->flashing);
}

// A replica whose states stopped (the client's hero had left its room)
// holds where the last one put it, and after half a second of none is
// neither drawn nor hurts the hero standing there; its next state places it
// at once, without a slide from the old place.
TEST_F(ReplicaTest, AReplicaWhoseStatesStoppedWaitsForTheNext) {
  StartClient();
  const Vec2 onHero = app->localHero->GetPosition();
  Entity* replica = SpawnReplica(23, onHero);
  ASSERT_NE(replica, nullptr);
  replica->moveDirection = DIR_RIGHT;  // which way its touch knocks the hero
  for (int tick = 2; tick <= 20; tick += 2) replica->AddReplicaState(tick, tick - 3.0);
  const double lastState = 20.0;
  replica->ShowReplicaAt(lastState + ReplicaTrack::kStaleTicks);
  EXPECT_FALSE(replica->awaitingState) << "half a second without a state is a stall's hold";
  replica->ShowReplicaAt(lastState + ReplicaTrack::kStaleTicks + 1.0);
  EXPECT_TRUE(replica->awaitingState);
  EXPECT_EQ(replica->GetPosition(), onHero);
  Play(1.0f / 60.0f);
  EXPECT_EQ(app->localHero->health, app->localHero->maxHealth) << "a waiting replica touches nothing";

  const Vec2 elsewhere = InRoom(7, 7, 200.0f);
  replica->SetPosition(elsewhere);  // as its state record does
  replica->AddReplicaState(300.0, 296.0);
  replica->ShowReplicaAt(297.0);
  EXPECT_FALSE(replica->awaitingState);
  EXPECT_EQ(replica->GetPosition(), elsewhere);

  replica->SetPosition(onHero);
  replica->AddReplicaState(302.0, 298.0);
  replica->ShowReplicaAt(302.0);
  Play(1.0f / 60.0f);
  EXPECT_LT(app->localHero->health, app->localHero->maxHealth) << "a placed replica hurts";
}

// Back in a room after a short time away, the replicas there wait for their
// next state at once, however recent their last one: the monsters walked on
// while the server sent nothing of them.
TEST_F(ReplicaTest, AReplicaWaitsForItsStateWhenTheHeroComesIntoItsRoom) {
  StartClient();
  const Vec2 before = InRoom(7, 7, 96.0f);
  Entity* here = SpawnReplica(24, before);
  Entity* elsewhere = SpawnReplica(25, InRoom(8, 7));
  ASSERT_NE(here, nullptr);
  ASSERT_NE(elsewhere, nullptr);
  for (Entity* replica : {here, elsewhere}) {
    replica->AddReplicaState(2.0, 0.0);
    replica->ShowReplicaAt(1.0);
  }
  app->AwaitReplicasOfRoom(7, 7);
  EXPECT_TRUE(here->awaitingState);
  EXPECT_FALSE(elsewhere->awaitingState);
  here->ShowReplicaAt(3.0);
  EXPECT_TRUE(here->awaitingState) << "only a state ends the wait";

  const Vec2 now = InRoom(7, 7, 160.0f);
  here->SetPosition(now);
  here->AddReplicaState(8.0, 4.0);
  here->ShowReplicaAt(5.0);
  EXPECT_FALSE(here->awaitingState);
  EXPECT_EQ(here->GetPosition(), now) << "placed at once, not slid from where it stood";
}

// The item rides after the position; a peer that sends only the position
// leaves the copy's choice, and a number that is no item changes nothing.
TEST_F(ReplicaTest, TheServersCopyOfTheClientsHeroUsesTheItemTheClientChose) {
  MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  Aveth* client = MakeRemoteHero(InRoom(7, 7, 192.0f).x, InRoom(7, 7, 192.0f).y);
  const Vec2 at = client->GetPosition();
  const struct {
    const char* name;
    Payload payload;
    int32_t itemAfter;
    const char* thrown;  // the entity the use made, null for none
  } cases[] = {
      {"a bomb", Payload().Add(at.x).Add(at.y).Add(int32_t{Aveth::ITEM_BOMB}), Aveth::ITEM_BOMB, "Bomb"},
      {"the position alone", Payload().Add(at.x).Add(at.y), Aveth::ITEM_BOMB, "Bomb"},
      {"fire", Payload().Add(at.x).Add(at.y).Add(int32_t{Aveth::ITEM_FIRE}), Aveth::ITEM_FIRE, "Fire"},
      {"no such item", Payload().Add(at.x).Add(at.y).Add(int32_t{9}), Aveth::ITEM_FIRE, "Fire"},
  };
  for (const auto& testCase : cases) {
    client->SetItemReady(true);
    const unsigned before = renderer->GetEntityCount();
    Deliver(MSG_USE_ITEM, testCase.payload);
    EXPECT_EQ(client->selectedItem, testCase.itemAfter) << testCase.name;
    ASSERT_EQ(renderer->GetEntityCount(), before + 1) << testCase.name;
    EXPECT_EQ(std::string(renderer->GetEntity(before)->name), testCase.thrown) << testCase.name;
  }
  EXPECT_EQ(LogLines("CTestApp::netRecvData: remote's hero uses item 9, which does not exist"), 1);
}
