// The server's upkeep of the world list (which entities it broadcasts, which
// it culls), the network tick, and the arrival and departure of the peer.
#include <gtest/gtest.h>

#include <memory>

#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/game/net/net_test_support.h"
#include "tests/game/net/replication_fixtures.h"

using replication_test::InRoom;
using replication_test::Probe;

namespace {

class WorldListTest : public replication_test::ReplicationTest {
 protected:
  // The application's connection (it owns it), joined on loopback by a
  // guest that records what it receives.
  void ConnectGuest(bool bindApplication = false) {
    NetConnection* host = OX_NEW NetConnection(NetConnection::kAccessPassword, "Host");
    app->connection = host;
    if (bindApplication) {
      host->SetCallbacks(NetCallbacks::Bind<CTestApp, &CTestApp::netAuthenticated, &CTestApp::netRecvData,
                                            &CTestApp::netConnectionDropped>(app.get()));
    }
    guest = std::make_unique<NetConnection>(NetConnection::kAccessPassword, "Guest");
    guestLog = std::make_unique<PeerRecorder>(*guest);
    ASSERT_TRUE(ConnectOnLoopback(*host, *guest));
  }
  // Everything sent so far has reached the guest.
  void Settle() { PumpFor({app->connection, guest.get()}, 100); }
  int Received(uint32_t type) const {
    int count = 0;
    for (const ReceivedMessage& message : guestLog->messages) count += message.type == type;
    return count;
  }

  // The guest joined, the server's hero in room (7, 7), the client's in
  // (8, 7) with two probes (uids 10 and 11) beside it.
  void ShareTheClientsRoom() {
    ConnectGuest();
    MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
    MakeRemoteHero(InRoom(8, 7).x, InRoom(8, 7).y);
    AddProbe(10, InRoom(8, 7, 100.0f));
    AddProbe(11, InRoom(8, 7, 200.0f));
  }

  std::unique_ptr<NetConnection> guest;
  std::unique_ptr<PeerRecorder> guestLog;
};

}  // namespace

TEST_F(WorldListTest, EntitiesOfTheClientsRoomAreChosenForEverySecondBroadcast) {
  ShareTheClientsRoom();
  Entity* first = renderer->FindEntity(10);
  Entity* second = renderer->FindEntity(11);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  int chosen[2] = {};
  for (int frame = 0; frame < 6; ++frame) {
    app->UpdateWorldList();
    app->UpdateWorldList();  // a frame without a broadcast keeps the half
    chosen[0] += first->syncSelected;
    chosen[1] += second->syncSelected;
    EXPECT_NE(first->syncSelected, second->syncSelected) << "neighbours go in turns";
    EXPECT_EQ(app->syncCount, 2) << "the local hero and one of the two";
    app->SendFullState();
  }
  EXPECT_EQ(chosen[0], 3);
  EXPECT_EQ(chosen[1], 3);
}

TEST_F(WorldListTest, AMonsterThatLeavesTheClientsRoomForTheServerHerosIsNeitherSentNorCulled) {
  ConnectGuest();
  MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  MakeRemoteHero(InRoom(8, 7).x, InRoom(8, 7).y);
  Probe* monster = AddProbe(10, InRoom(8, 7));
  app->UpdateWorldList();
  app->UpdateWorldList();
  monster->SetPosition(InRoom(7, 7, 200.0f));
  for (int frame = 0; frame < 4; ++frame) {
    app->UpdateWorldList();
    EXPECT_FALSE(monster->syncSelected) << frame;
    app->SendFullState();
  }
  EXPECT_TRUE(InWorld(monster));
  Settle();
  EXPECT_EQ(Received(MSG_CULL), 0);
  EXPECT_EQ(Received(MSG_ENTITY_STATE), 0);
}

TEST_F(WorldListTest, AMonsterInARoomNoHeroIsInIsCulledOnTheNextFrame) {
  ConnectGuest();
  MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  MakeRemoteHero(InRoom(8, 7).x, InRoom(8, 7).y);
  Probe* monster = AddProbe(12, InRoom(8, 7), &released);
  Probe* spark = AddProbe(13, InRoom(9, 7));
  spark->transient = true;  // effects are made on each side on its own
  app->UpdateWorldList();
  monster->SetPosition(InRoom(9, 7));
  app->UpdateWorldList();
  EXPECT_FALSE(InWorld(monster));
  EXPECT_TRUE(InWorld(spark));
  app->ReleaseEndedEntities();
  EXPECT_EQ(released, 1);
  Settle();
  ASSERT_EQ(Received(MSG_CULL), 1);
  for (const ReceivedMessage& message : guestLog->messages) {
    if (message.type != MSG_CULL) continue;
    EXPECT_EQ(message.payload, (std::vector<uint8_t>{12, 0, 0, 0}));
  }
}

TEST_F(WorldListTest, WithoutAClientEveryRoomButTheServerHerosIsEmptied) {
  MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  Probe* near = AddProbe(10, InRoom(7, 7));
  Probe* far = AddProbe(11, InRoom(8, 7));
  app->UpdateWorldList();
  EXPECT_TRUE(InWorld(near));
  EXPECT_FALSE(InWorld(far));
  EXPECT_FALSE(near->syncSelected);
}

// A dead entity has been announced already and leaves through the tick pass;
// one that has ended without its state reaching 0 leaves here, on both sides.
TEST_F(WorldListTest, EndedEntitiesLeaveWithoutAMessageAndDeadOnesAreLeftToTheTickPass) {
  ConnectGuest();
  MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  MakeRemoteHero(InRoom(8, 7).x, InRoom(8, 7).y);
  Probe* dying = AddProbe(10, InRoom(9, 7));
  dying->dead = true;
  Probe* playedOut = AddProbe(11, InRoom(8, 7));
  playedOut->dead = true;
  playedOut->transient = true;
  playedOut->removed = true;
  app->UpdateWorldList();
  EXPECT_TRUE(InWorld(dying));
  EXPECT_FALSE(InWorld(playedOut));
  Settle();
  EXPECT_EQ(Received(MSG_CULL), 0);
}

TEST_F(WorldListTest, AClientDropsEndedReplicasButKeepsItsHeroes) {
  app->isServer = false;
  Aveth* local = MakeLocalHero(InRoom(7, 7).x, InRoom(7, 7).y);
  Aveth* remote = MakeRemoteHero(InRoom(9, 7).x, InRoom(9, 7).y);
  Probe* ended = AddProbe(10, InRoom(7, 7), &released);
  ended->removed = true;
  Probe* far = AddProbe(11, InRoom(12, 7), &released);
  remote->removed = true;
  app->UpdateWorldList();
  app->ReleaseEndedEntities();
  EXPECT_EQ(released, 1);
  EXPECT_TRUE(InWorld(far)) << "a client never culls";
  EXPECT_TRUE(InWorld(local));
  EXPECT_TRUE(InWorld(remote));
}

TEST_F(WorldListTest, TheStateBroadcastSendsEachChosenEntityInAMessageOfItsOwn) {
  ShareTheClientsRoom();
  AddProbe(12, InRoom(8, 7, 300.0f));
  for (int frame = 0; frame < 2; ++frame) {
    app->UpdateWorldList();
    app->SendFullState();
    EXPECT_EQ(app->syncCount, 0);
  }
  app->SendFullState();  // nothing chosen since the last broadcast
  Settle();
  std::vector<uint32_t> uids;
  for (const ReceivedMessage& message : guestLog->messages) {
    ASSERT_EQ(message.type, MSG_ENTITY_STATE);
    ASSERT_EQ(message.payload.size(), 4u + Entity::kStateRecordBytes);
    EXPECT_EQ(message.payload[0], 1u) << "a count of one";
    uids.push_back(message.payload[4]);
  }
  std::sort(uids.begin(), uids.end());
  EXPECT_EQ(uids, (std::vector<uint32_t>{10, 11, 12})) << "each once in two frames, no hero";
}

// Frames on the pacer's schedule read the millisecond clock as 17, 17 and 16
// ms apart; every one of them sends. Frames that come faster send no more
// than 60 times a second, and frames that come slower send once each.
TEST_F(WorldListTest, TheNetworkTickSendsOnTheFramesScheduleSixtyTimesASecond) {
  ConnectGuest();
  Aveth* local = MakeLocalHero(3840.0f, 2656.0f);
  local->health = 2.5f;
  const struct {
    uint32_t framesPerSecond;
    int sent;  // in one second
  } cases[] = {{60, 60}, {120, 60}, {240, 60}, {50, 50}};
  for (const auto& step : cases) {
    guestLog->messages.clear();
    app->sendSchedule.Stop();
    uint32_t clockMs = 0;
    for (uint32_t frame = 1; frame <= step.framesPerSecond; ++frame) {
      const uint32_t dueMs = (frame * 1000 + step.framesPerSecond / 2) / step.framesPerSecond;
      hero_test::ClockScope::Advance(dueMs - clockMs);
      clockMs = dueMs;
      app->NetworkTick();
    }
    Settle();
    EXPECT_EQ(Received(MSG_PLAYER_STATE), step.sent) << step.framesPerSecond << " frames a second";
  }
  ASSERT_FALSE(guestLog->messages.empty());
  const ReceivedMessage& state = guestLog->messages.back();
  ASSERT_EQ(state.payload.size(), 16u + 9u) << "the hero, then its boomerang entry";
  float health = 0.0f;
  std::memcpy(&health, state.payload.data() + 12, sizeof health);
  EXPECT_EQ(health, 2.5f);
  float boomerangX = 0.0f;
  std::memcpy(&boomerangX, state.payload.data() + 16, sizeof boomerangX);
  EXPECT_EQ(boomerangX, local->GetBoomerangInUse()->GetPosition().x);
  EXPECT_EQ(state.payload[24], 0) << "in the hero's hand";

  MakeRemoteHero(3776.0f, 2656.0f);
  hero_test::ClockScope::Advance(17);
  app->NetworkTick();
  Settle();
  const std::vector<uint8_t>& both = guestLog->messages.back().payload;
  ASSERT_EQ(both.size(), 16u + 2 * 9u + 8u) << "and the client's hero's, then the time of the places";
  double stateSeconds = -1.0;
  std::memcpy(&stateSeconds, both.data() + 16 + 2 * 9, sizeof stateSeconds);
  EXPECT_NEAR(stateSeconds, 0.0, 1.0) << "the game time of the last tick pass: none has run";
}

// Frames twice as fast as the ticks: were the half chosen by the frame's
// parity, every tick would send the same half.
TEST_F(WorldListTest, TheHalvesOfTheClientsRoomAlternateOverTheTicksSent) {
  ShareTheClientsRoom();
  app->sendSchedule.Stop();
  app->UpdateWorldList();
  // Frame 2k on the tick's time, k / 60 s, frame 2k + 1 six milliseconds on.
  uint32_t clockMs = 0;
  for (uint32_t frame = 0; frame < 40; ++frame) {
    const uint32_t dueMs = (frame / 2 * 1000 + 30) / 60 + (frame % 2) * 6;
    hero_test::ClockScope::Advance(dueMs - clockMs);
    clockMs = dueMs;
    app->NetworkTick();
    app->UpdateWorldList();
  }
  Settle();
  std::vector<uint32_t> uids;
  for (const ReceivedMessage& message : guestLog->messages)
    if (message.type == MSG_ENTITY_STATE) uids.push_back(message.payload[4]);
  ASSERT_EQ(uids.size(), 20u) << "twenty ticks in forty frames";
  for (size_t tick = 1; tick < uids.size(); ++tick) EXPECT_NE(uids[tick], uids[tick - 1]) << tick;
}

TEST_F(WorldListTest, APeerJoinsLeavesAndAnotherJoinsWithAHeroOfItsOwn) {
  MakeLocalHero(3840.0f, 2656.0f);
  std::snprintf(app->playerName, sizeof app->playerName, "%s", "Host");
  ConnectGuest(true);
  EXPECT_EQ(LogLines("Guest joined"), 1);
  Aveth* first = app->remoteHero;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetUID(), Aveth::kClientHeroUid);
  EXPECT_TRUE(first->remote);
  EXPECT_TRUE(first->netUpdated);
  EXPECT_EQ(first->GetPosition(), Vec2(118.0f * 32, 83.0f * 32));
  EXPECT_TRUE(InWorld(first));
  EXPECT_STREQ(app->remoteName, "Guest");

  // The same peer name arriving again while the hero exists reuses it.
  first->SetState(Aveth::STATE_INACTIVE);
  app->netAuthenticated("Guest");
  EXPECT_EQ(app->remoteHero, first);
  EXPECT_EQ(first->state, Aveth::STATE_PLAYING);

  guest->Disconnect();
  PumpUntil({app->connection}, [&] { return app->remoteHero == nullptr; });
  EXPECT_EQ(LogLines("Connection Dropped"), 1);
  app->ReleaseEndedEntities();
  EXPECT_EQ(renderer->GetEntityCount(), 6u) << "the local hero, its swords and boomerangs only";

  guest = std::make_unique<NetConnection>(NetConnection::kAccessPassword, "Second\x1b[1m");
  guestLog = std::make_unique<PeerRecorder>(*guest);
  ASSERT_TRUE(guest->Connect("127.0.0.1", false, app->connection->ListeningPort()));
  ASSERT_TRUE(PumpUntil({app->connection, guest.get()}, [&] { return guest->IsAuthenticated(); }));
  ASSERT_NE(app->remoteHero, nullptr);
  EXPECT_TRUE(InWorld(app->remoteHero));
  EXPECT_EQ(LogLines("Second.[1m joined"), 1) << "the peer's name made printable";
}

TEST_F(WorldListTest, AClientThatJoinsLearnsOfEveryEntitySpawnedBeforeIt) {
  MakeLocalHero(3840.0f, 2656.0f);
  AddProbe(10, InRoom(7, 7, 100.0f));
  AddProbe(11, InRoom(7, 7, 200.0f));
  AddProbe(12, InRoom(7, 7, 300.0f))->dead = true;  // announced by its death already
  AddProbe(0, InRoom(7, 7, 300.0f));                // made by an entity, not spawned
  ConnectGuest(true);
  Settle();
  std::vector<uint32_t> spawned;
  for (const ReceivedMessage& message : guestLog->messages) {
    if (message.type != MSG_SPAWN) continue;
    ASSERT_EQ(message.payload.size(), Entity::kStateRecordBytes);
    spawned.push_back(message.payload[0]);
  }
  EXPECT_EQ(spawned, (std::vector<uint32_t>{10, 11}));
}
