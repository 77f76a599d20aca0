// What each received game message does, on the server and on a client, and
// what the server refuses from a client.
#include <gtest/gtest.h>

#include "game/hero/sword.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "game/world/entityref.h"
#include "game/world/entitytypes.h"
#include "game/world/pickup.h"
#include "game/world/pushblock.h"
#include "tests/game/net/replication_fixtures.h"

using replication_test::InRoom;
using replication_test::Payload;
using replication_test::Probe;

namespace {

// Runs as the server unless a test clears app->isServer, because the fixture's SetUp sets it to
// true.
class ReceiveTest : public replication_test::ReplicationTest {};

// A player state's 16 bytes are x, y, facing and health; boomerang entries may follow them.
Payload PlayerState(Vec2 at, int32_t facing, float health) {
  return Payload().Add(at.x).Add(at.y).Add(facing).Add(health);
}

}  // namespace

TEST_F(ReceiveTest, AClientsPlayerStateMovesOnlyTheServersCopyOfItsHero) {
  Aveth* local = MakeLocalHero(3840.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3776.0f, 2656.0f);
  // Marker positions for both heroes' first boomerangs, checked afterwards to show that a client's
  // state never moves them.
  local->boomerangs[0]->SetPosition(Vec2(10.0f, 10.0f));
  remote->boomerangs[0]->SetPosition(Vec2(20.0f, 20.0f));
  remote->frame = 0.0f;
  remote->frameCount = 2.0f;

  Deliver(MSG_PLAYER_STATE, PlayerState(Vec2(3700.0f, 2600.0f), DIR_LEFT, 9.0f));
  EXPECT_EQ(remote->GetPosition(), Vec2(3700.0f, 2600.0f));
  EXPECT_EQ(remote->GetDirection(), DIR_LEFT);
  EXPECT_EQ(remote->health, remote->maxHealth) << "never above the hero's maximum";
  EXPECT_TRUE(remote->animateNow) << "a hero that moved walks";
  EXPECT_EQ(local->GetPosition(), Vec2(3840.0f, 2656.0f));
  EXPECT_EQ(local->boomerangs[0]->GetPosition(), Vec2(10.0f, 10.0f));
  EXPECT_EQ(remote->boomerangs[0]->GetPosition(), Vec2(20.0f, 20.0f));

  // Boomerang entries from a client are never read.
  Payload withEntries = PlayerState(Vec2(3700.0f, 2600.0f), DIR_DOWN, 2.0f);
  // Two boomerang entries of 9 bytes each: x and y as floats, then a one-byte flag.
  withEntries.Add(1.0f).Add(2.0f).Add(uint8_t{1}).Add(3.0f).Add(4.0f).Add(uint8_t{1});
  // Cleared first because the earlier delivery set it; this state repeats the position (3700,
  // 2600), so the hero has not moved.
  remote->animateNow = false;
  Deliver(MSG_PLAYER_STATE, withEntries);
  EXPECT_FALSE(remote->animateNow) << "a hero that stands still does not walk";
  EXPECT_EQ(remote->health, 2.0f);
  EXPECT_EQ(local->boomerangs[0]->GetPosition(), Vec2(10.0f, 10.0f));
  EXPECT_EQ(remote->boomerangs[0]->GetPosition(), Vec2(20.0f, 20.0f));
}

TEST_F(ReceiveTest, TheServersPlayerStatePlacesBothBoomerangsOnAClient) {
  app->isServer = false;
  Aveth* local = MakeLocalHero(3776.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3840.0f, 2656.0f);
  local->boomerangs[0]->SetPosition(Vec2(10.0f, 10.0f));
  remote->boomerangs[0]->SetPosition(Vec2(20.0f, 20.0f));
  Payload state = PlayerState(Vec2(3800.0f, 2650.0f), DIR_RIGHT, 2.5f);
  // The first entry is for the server's hero, which is the remote one on this client, and the
  // second is for the local hero; their flags are 1 and 0.
  state.Add(100.0f).Add(200.0f).Add(uint8_t{1}).Add(300.0f).Add(400.0f).Add(uint8_t{0});
  Deliver(MSG_PLAYER_STATE, state);
  EXPECT_EQ(remote->GetPosition(), Vec2(3800.0f, 2650.0f));
  EXPECT_EQ(remote->health, 2.5f);
  EXPECT_EQ(remote->boomerangs[0]->GetPosition(), Vec2(100.0f, 200.0f)) << "the server's hero's boomerang";
  EXPECT_TRUE(remote->boomerangs[0]->visible);
  EXPECT_EQ(local->boomerangs[0]->GetPosition(), Vec2(300.0f, 400.0f)) << "ours, as the server flies it";
  EXPECT_FALSE(local->boomerangs[0]->visible);

  // A hero without a boomerang in use is skipped.
  local->boomerangIndex = -1;
  Payload again = PlayerState(Vec2(3800.0f, 2650.0f), DIR_RIGHT, 2.5f);
  again.Add(1.0f).Add(2.0f).Add(uint8_t{1}).Add(3.0f).Add(4.0f).Add(uint8_t{1});
  Deliver(MSG_PLAYER_STATE, again);
  EXPECT_EQ(remote->boomerangs[0]->GetPosition(), Vec2(1.0f, 2.0f));
  EXPECT_EQ(local->boomerangs[0]->GetPosition(), Vec2(300.0f, 400.0f));
}

TEST_F(ReceiveTest, HeroMessagesWaitForARemoteHero) {
  Aveth* local = MakeLocalHero(3840.0f, 2656.0f);
  // Before a remote hero exists, both messages are dropped and the local hero is left as it was.
  Deliver(MSG_PLAYER_STATE, PlayerState(Vec2(1.0f, 2.0f), DIR_LEFT, 1.0f));
  Deliver(MSG_ATTACK, Payload().Add(1.0f).Add(2.0f));
  EXPECT_EQ(local->GetPosition(), Vec2(3840.0f, 2656.0f));
  EXPECT_EQ(local->swingTime, 0.0f);

  Aveth* remote = MakeRemoteHero(3776.0f, 2656.0f);
  // The attack is sent once the remote hero is in STATE_PLAYING.
  remote->SetState(Aveth::STATE_PLAYING);
  Deliver(MSG_ATTACK, Payload().Add(1.0f).Add(2.0f));
  EXPECT_GT(remote->swingTime, 0.0f) << "the peer's hero swings its sword here too";
  EXPECT_TRUE(remote->GetSword(0)->visible);
  // LogLines counts exact whole lines, so a count of 1 also shows that the line is written once
  // per message.
  EXPECT_EQ(LogLines("CTestApp::netRecvData: remote's hero attacks"), 1);
  Deliver(MSG_USE_ITEM, Payload().Add(1.0f).Add(2.0f));
  EXPECT_EQ(LogLines("CTestApp::netRecvData: remote's hero uses its item"), 1);
}

TEST_F(ReceiveTest, StateUpdatesMoveReplicasAndAnUnknownUidEndsTheMessage) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  Probe* first = AddProbe(10, InRoom(7, 7));
  Probe* second = AddProbe(11, InRoom(7, 7));
  // The second of the three records names uid 99, which no entity has, and reading stops there.
  Deliver(MSG_ENTITY_STATE, Payload()
                                .Add(uint32_t{3})
                                .AddRecord(10, 2, Vec2(3700.0f, 2600.0f), DIR_LEFT)
                                .AddRecord(99, 2, Vec2(1.0f, 1.0f))
                                .AddRecord(11, 2, Vec2(3600.0f, 2600.0f)));
  // A record that is applied sets the replica's place and facing and marks it netUpdated, and the
  // move makes it animate.
  EXPECT_EQ(first->GetPosition(), Vec2(3700.0f, 2600.0f));
  EXPECT_EQ(first->GetDirection(), DIR_LEFT);
  EXPECT_TRUE(first->netUpdated);
  EXPECT_TRUE(first->animateNow);
  EXPECT_EQ(LogLines("entity not found: 99"), 1) << "one line for the message";
  EXPECT_EQ(second->GetPosition(), InRoom(7, 7)) << "records after an unknown one are not read";
  EXPECT_FALSE(second->netUpdated);

  // Two records with the same unknown uid still give one log line, because reading ends at the
  // first of them.
  Deliver(MSG_ENTITY_STATE,
          Payload().Add(uint32_t{2}).AddRecord(98, 2, Vec2(1.0f, 1.0f)).AddRecord(98, 2, Vec2(1.0f, 1.0f)));
  EXPECT_EQ(LogLines("entity not found: 98"), 1);
}

TEST_F(ReceiveTest, AStateUpdateCountLargerThanItsPayloadIsRefused) {
  app->isServer = false;
  Probe* probe = AddProbe(10, InRoom(7, 7));
  const struct {
    uint32_t count;
    int records;
  } cases[] = {{0xFFFFFFFFu, 1}, {2, 1}, {1, 0}, {0x80000000u, 3}};
  for (const auto& testCase : cases) {
    Payload payload;
    payload.Add(testCase.count);
    for (int i = 0; i < testCase.records; ++i) payload.AddRecord(10, 2, Vec2(5.0f, 5.0f));
    Deliver(MSG_ENTITY_STATE, payload);
    EXPECT_EQ(probe->GetPosition(), InRoom(7, 7)) << testCase.count;
    EXPECT_FALSE(probe->netUpdated) << testCase.count;
  }
  // For the count 4294967295 with one record, the log names the 24 bytes left after the count.
  EXPECT_TRUE(log.Contains("4294967295 state records do not fit in 24 bytes"));
}

// Five lines pass in ten seconds (the clock stands still here); the sixth
// is the start of a flood. The server takes chat from its client too.
TEST_F(ReceiveTest, AChatLineNamesThePeerAndShowsOnlyPrintableTextWithinThePayload) {
  // Chat is received on the server here, with the peer's name set to Host so that the expected
  // lines can name it.
  app->isServer = true;
  std::snprintf(app->remoteName, sizeof app->remoteName, "%s", "Host");
  const struct {
    uint32_t length;
    std::string text;
    std::string line;
  } cases[] = {
      {5, "hello", "Host: hello"},  // five bytes, no terminator
      {6, std::string("hi!!!\0", 6), "Host: hi!!!"},
      {1000, "short", "Host: short"},    // a length past the payload
      {3, "abcdef", "Host: abc"},        // a length inside it
      {6, "a\x1b[2Jb", "Host: a.[2Jb"},  // an escape sequence
  };
  for (const auto& testCase : cases) {
    // The 4-byte length goes first and the text follows as raw bytes, with no terminator added.
    Deliver(MSG_CHAT, Payload().Add(testCase.length).AddText(testCase.text));
    EXPECT_EQ(LogLines(testCase.line), 1) << testCase.line;
  }
  EXPECT_EQ(LogLines("Server received unauthorized"), 0);
  // The refused line's text never reaches the log, while a single flood line names the peer.
  Deliver(MSG_CHAT, Payload().Add(uint32_t{4}).AddText("more"));
  EXPECT_EQ(LogLines("Host: more"), 0);
  EXPECT_EQ(LogLines("chat flood from Host: line dropped"), 1);
}

TEST_F(ReceiveTest, TheServerLogsAndDropsEveryTypeAClientMustNotSend) {
  MakeLocalHero(3840.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3776.0f, 2656.0f);
  Probe* probe = AddProbe(10, InRoom(7, 7));
  // A bare 4-byte uid of the probe, for the types that need nothing more.
  const Payload uidOnly = Payload().Add(uint32_t{10});
  const struct {
    uint32_t type;
    Payload payload;
  } cases[] = {
      {MSG_ENTITY_STATE, Payload().Add(uint32_t{1}).AddRecord(10, 2, Vec2(1.0f, 1.0f))},
      {MSG_SPAWN, Payload().AddRecord(50, 2, Vec2(3700.0f, 2600.0f))},
      {MSG_CULL, uidOnly},
      {MSG_DEATH, uidOnly},
      {MSG_TURN_FIRE, Payload().Add(uint32_t{10}).Add(int32_t{2})},
      {MSG_PICKUP, Payload().Add(uint32_t{4}).Add(3700.0f).Add(2600.0f).Add(10.0f)},
      // A hit on anything but the client's own hero.
      {MSG_HIT, Payload().AddHit(10, Vec2(1.0f, 1.0f), -5.0f, 1.0f, 0, 0)},
      {MSG_HIT, Payload().AddHit(0, Vec2(1.0f, 1.0f), 0.0f, 1.0f, 0, 0)},
      {14, uidOnly},
      {0xFFFFFFFFu, Payload()},
  };
  // Counted before the cases so that the check below shows no spawn, pickup or cull changed the
  // world.
  const unsigned entitiesBefore = renderer->GetEntityCount();
  for (const auto& testCase : cases) {
    // The type is logged as a signed int, so 0xFFFFFFFF is expected as "type: -1".
    const std::string typeLine = "type: " + std::to_string(static_cast<int>(testCase.type));
    // Counts are compared before and after each delivery because earlier cases have already
    // written the same lines.
    const int before = LogLines("Server received unauthorized net message:");
    const int typeLinesBefore = LogLines(typeLine);
    Deliver(testCase.type, testCase.payload);
    EXPECT_EQ(LogLines("Server received unauthorized net message:"), before + 1) << testCase.type;
    EXPECT_EQ(LogLines(typeLine), typeLinesBefore + 1) << testCase.type;
  }
  EXPECT_EQ(renderer->GetEntityCount(), entitiesBefore);
  EXPECT_TRUE(InWorld(probe));
  EXPECT_EQ(probe->GetPosition(), InRoom(7, 7));
  EXPECT_FALSE(probe->dead);
  EXPECT_TRUE(probe->events.empty());
  EXPECT_TRUE(probe->damage.empty());
  EXPECT_EQ(probe->health, 3.0f);
  // Neither hit was applied. The probe keeps 3 instead of -5, and the local hero, which holds uid
  // 0 on the server, keeps 3 instead of 0.
  EXPECT_EQ(app->GetLocalHero()->health, 3.0f);
  EXPECT_EQ(LogLines("remote: hi"), 0) << "a client's chat is not shown as chat";
  EXPECT_EQ(remote->GetPosition(), Vec2(3776.0f, 2656.0f));
}

TEST_F(ReceiveTest, TheDataLineShowsOnlyThePayloadMadePrintable) {
  MakeLocalHero(3840.0f, 2656.0f);
  const struct {
    std::string payload;
    std::string line;
  } cases[] = {
      {"ABC", "data: ABC"},  // no terminator: nothing past the payload is read
      {std::string("AB\0CD", 5), "data: AB"},
      {"\x07tab\there\x7f", "data: .tab.here."},
      {"", "data: "},
  };
  for (const auto& testCase : cases) {
    // On the server a death message from a client is unauthorized, and its payload is shown on the
    // data line.
    Deliver(MSG_DEATH, Payload().AddText(testCase.payload));
    EXPECT_EQ(LogLines(testCase.line), 1) << testCase.line;
  }
}

TEST_F(ReceiveTest, AClientsHitOnItsOwnHeroIsAccepted) {
  MakeLocalHero(3840.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3776.0f, 2656.0f);
  // On the server the remote hero holds the client's hero uid, so this hit reaches it. Its health,
  // place, flash and push are all taken from the report.
  Deliver(MSG_HIT,
          Payload().AddHit(Aveth::kClientHeroUid, Vec2(3770.0f, 2650.0f), 2.5f, 0.75f, DIR_LEFT, 40));
  EXPECT_EQ(LogLines("Server received unauthorized net message:"), 0);
  EXPECT_EQ(remote->health, 2.5f);
  EXPECT_EQ(remote->GetPosition(), Vec2(3770.0f, 2650.0f));
  EXPECT_TRUE(remote->flashing);
  EXPECT_EQ(remote->flashTime, 0.75f);
  EXPECT_EQ(remote->pushDirection, DIR_LEFT);
  EXPECT_EQ(remote->pushDistance, 40);
}

// The report carries the hitter's result: a replica ends with the reported
// health, whatever its own rules would have made of the hit.
TEST_F(ReceiveTest, AHitLeavesAReplicaWithTheReportedHealth) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  Probe* probe = AddProbe(10, InRoom(7, 7));
  const float reports[] = {2.0f, 1.0f, 1.0f};
  for (float reported : reports) {
    // Each hit starts from a probe that is not flashing.
    probe->flashing = false;
    Deliver(MSG_HIT, Payload().AddHit(10, Vec2(3650.0f, 2500.0f), reported, 0.5f, DIR_RIGHT, 0));
    EXPECT_EQ(probe->health, reported);
    EXPECT_FALSE(probe->dead);
  }
  // Each damage is the current health less the reported one: 3 − 2 = 1, 2 − 1 = 1 and 1 − 1 = 0.
  EXPECT_EQ(probe->damage, (std::vector<float>{1.0f, 1.0f, 0.0f})) << "the damage that gives the report";
  EXPECT_EQ(probe->GetPosition(), Vec2(3650.0f, 2500.0f));
  EXPECT_TRUE(probe->flashing);
  EXPECT_EQ(probe->flashTime, 0.5f);
  EXPECT_EQ(probe->pushDistance, 0) << "only heroes take the push";

  // A hit for nobody changes nothing.
  Deliver(MSG_HIT, Payload().AddHit(77, Vec2(1.0f, 1.0f), 0.0f, 0.5f, 0, 0));
  EXPECT_EQ(probe->damage.size(), 3u);
}

// The server's hero carries uid 0, as every sword does: messages for uid 0
// reach the hero, never a sword.
TEST_F(ReceiveTest, MessagesForAHeroUidReachTheHeroNotItsSwords) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3840.0f, 2656.0f);
  Sword* sword = remote->GetSword(0);
  const Vec2 swordAt = sword->GetPosition();
  // On a client the remote hero holds the server's hero uid, so the hit lands on the hero while
  // its sword stays where it was.
  Deliver(MSG_HIT, Payload().AddHit(Aveth::kServerHeroUid, Vec2(3830.0f, 2650.0f), 2.0f, 1.0f, DIR_UP, 64));
  EXPECT_EQ(remote->GetPosition(), Vec2(3830.0f, 2650.0f));
  EXPECT_EQ(remote->health, 2.0f);
  EXPECT_EQ(sword->GetPosition(), swordAt);
}

TEST_F(ReceiveTest, ACullTakesAReplicaOutAndReleasesItButNeverAHero) {
  app->isServer = false;
  Aveth* local = MakeLocalHero(3776.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3840.0f, 2656.0f);
  Probe* probe = AddProbe(10, InRoom(7, 7), &released);
  EntityRef<Probe> target(probe);  // as a projectile holds its target
  // The cull takes the probe out of the world at once, but only ReleaseEndedEntities releases it.
  Deliver(MSG_CULL, Payload().Add(uint32_t{10}));
  EXPECT_FALSE(InWorld(probe));
  EXPECT_EQ(released, 0) << "not while the frame may still use it";
  app->ReleaseEndedEntities();
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(target) << "no reference outlives it";

  // Culls for both hero uids and for an unknown uid change nothing: both heroes and the remote
  // hero's sword stay in the world.
  for (uint32_t heroUid : {Aveth::kServerHeroUid, Aveth::kClientHeroUid, 77u}) {
    Deliver(MSG_CULL, Payload().Add(heroUid));
  }
  EXPECT_TRUE(InWorld(local));
  EXPECT_TRUE(InWorld(remote));
  EXPECT_TRUE(InWorld(remote->GetSword(0)));
}

TEST_F(ReceiveTest, DeathsEnemyEventsAndDoorsReachTheirTargets) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  Probe* probe = AddProbe(10, InRoom(7, 7));
  // The turn-fire message reaches the probe through SendEvent, with its direction as the event's
  // first argument.
  Deliver(MSG_TURN_FIRE, Payload().Add(uint32_t{10}).Add(int32_t{DIR_LEFT}));
  EXPECT_EQ(probe->events, (std::vector<std::pair<int, int>>{{5, DIR_LEFT}}));
  Deliver(MSG_DEATH, Payload().Add(uint32_t{10}));
  EXPECT_TRUE(probe->dead);
  EXPECT_EQ(probe->state, 0);

  // Room (8, 7) must have a record before its doors can be set.
  ASSERT_NE(renderer->GetRoomRecord(8, 7), nullptr);
  renderer->GetRoomRecord(8, 7)->doorLeft = 3;
  // A door message is an int32 followed by the room's x and y as floats. Here 4 is expected to
  // open doorLeft of room (8, 7), which was 3.
  Deliver(MSG_DOOR, Payload().Add(int32_t{4}).Add(8.0f).Add(7.0f));
  EXPECT_EQ(renderer->GetRoomRecord(8, 7)->doorLeft, DOOR_OPEN);
  renderer->GetRoomRecord(8, 7)->doorTop = 3;
  // The world's 8,192 × 13,376 pixels make 16 × 38 rooms of 512 × 352, so x 16 and y 38 are the
  // first rooms past it. The values -1, NaN and infinity are refused as well.
  const float outside[][2] = {{-1.0f, 7.0f}, {16.0f, 7.0f}, {8.0f, 38.0f}, {NAN, 7.0f}, {8.0f, INFINITY}};
  for (const auto& room : outside) {
    Deliver(MSG_DOOR, Payload().Add(int32_t{1}).Add(room[0]).Add(room[1]));
  }
  EXPECT_EQ(renderer->GetRoomRecord(8, 7)->doorTop, 3);
}

// A payload shorter than its message's fields is dropped whole: its missing
// fields are never taken as zeros.
TEST_F(ReceiveTest, APayloadShorterThanItsFieldsHasNoEffect) {
  app->isServer = false;
  Aveth* local = MakeLocalHero(3776.0f, 2656.0f);
  Aveth* remote = MakeRemoteHero(3840.0f, 2656.0f);
  Probe* probe = AddProbe(10, InRoom(7, 7));
  const struct {
    uint32_t type;
    Payload payload;
  } cases[] = {
      {MSG_PLAYER_STATE, Payload().Add(100.0f).Add(100.0f)},
      {MSG_ENTITY_STATE, Payload().Add(uint16_t{1})},
      {MSG_CULL, Payload().Add(uint16_t{0})},
      {MSG_HIT, Payload().Add(uint32_t{10}).Add(1.0f)},
      {MSG_DEATH, Payload().Add(uint8_t{10})},
      {MSG_TURN_FIRE, Payload().Add(uint32_t{10})},
      {MSG_DOOR, Payload().Add(int32_t{4}).Add(7.0f)},
      {MSG_CHAT, Payload().Add(uint8_t{5})},
  };
  // Each payload stops short of its message's fields: for instance a 2-byte count where 4 bytes
  // are read, or a uid and a single float for a hit.
  for (const auto& testCase : cases) {
    Deliver(testCase.type, testCase.payload);
    // Only the start of the log line is checked, up to "holds", with the message's type number in
    // it.
    EXPECT_TRUE(log.Contains("CTestApp::netRecvData: message " + std::to_string(testCase.type) + " holds"))
        << testCase.type;
  }
  EXPECT_TRUE(InWorld(local));
  EXPECT_TRUE(InWorld(remote));
  EXPECT_EQ(remote->GetPosition(), Vec2(3840.0f, 2656.0f));
  EXPECT_EQ(remote->health, 3.0f);
  EXPECT_TRUE(InWorld(probe));
  EXPECT_FALSE(probe->dead);
  EXPECT_TRUE(probe->events.empty());
  EXPECT_TRUE(probe->damage.empty());
}

TEST_F(ReceiveTest, ASpawnWithAUidThatIsNotFreeOrAPlaceOutsideTheWorldMakesNothing) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  MakeRemoteHero(3840.0f, 2656.0f);
  AddProbe(10, InRoom(7, 7));
  const struct {
    uint32_t uid;
    Vec2 at;
  } cases[] = {
      {Aveth::kServerHeroUid, InRoom(7, 7)},
      {Aveth::kClientHeroUid, InRoom(7, 7)},
      {5, InRoom(7, 7)},
      {10, InRoom(7, 7)},
      {0x80000000u, InRoom(7, 7)},
      {20, Vec2(-64.0f, 100.0f)},
      {21, Vec2(100.0f, 1.0e9f)},
      {22, Vec2(NAN, 100.0f)},
  };
  const unsigned entitiesBefore = renderer->GetEntityCount();
  // The cases are the two hero uids, uid 5, the probe's uid 10 and the high uid 0x80000000, then
  // three free uids at places outside the world or not a number.
  for (const auto& testCase : cases) {
    Deliver(MSG_SPAWN, Payload().AddRecord(testCase.uid, 2, testCase.at));
  }
  EXPECT_EQ(renderer->GetEntityCount(), entitiesBefore);
  EXPECT_EQ(LogLines("CTestApp::netRecvData: spawn with uid 10, which is not free"), 1);
  // 0x80000000 is logged as the unsigned 2147483648.
  EXPECT_EQ(LogLines("CTestApp::netRecvData: spawn with uid 2147483648, which is not free"), 1);
  EXPECT_TRUE(log.Contains("CTestApp::netRecvData: spawn of 22 at (nan, 100.000000), outside the world"));
  // A client's refused spawns leave nextUid where it began.
  EXPECT_EQ(app->nextUid, CTestApp::kFirstSpawnedUid);
}

TEST_F(ReceiveTest, ASpawnMakesARemoteReplicaWithTheServersUid) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  // (3712, 2592) is tile (116, 81) at 32 pixels a tile, the same place as InRoom(7, 7).
  Deliver(MSG_SPAWN, Payload().AddRecord(40, TYPE_PUSHBLOCK, Vec2(3712.0f, 2592.0f)));
  Entity* block = renderer->FindEntity(40);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block->name), "Pushblock");
  EXPECT_EQ(block->typeId, TYPE_PUSHBLOCK);
  EXPECT_TRUE(block->remote);
  EXPECT_EQ(block->GetPosition(), Vec2(3712.0f, 2592.0f));
  EXPECT_EQ(app->nextUid, CTestApp::kFirstSpawnedUid) << "the server gives the uids";
  const unsigned entities = renderer->GetEntityCount();
  Deliver(MSG_SPAWN, Payload().AddRecord(41, TYPE_RESERVED, Vec2(3712.0f, 2592.0f)));
  EXPECT_EQ(renderer->GetEntityCount(), entities) << "the reserved type makes nothing";
}

TEST_F(ReceiveTest, APushStartsTheSlideOfThatBlockOnly) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  const Vec2 tile(116.0f, 81.0f);
  // Spawned at tile (116, 81) with uid 40, the uid that the push messages below name.
  auto* block = static_cast<Pushblock*>(app->Spawn(TYPE_PUSHBLOCK, &tile, true, 40));
  ASSERT_NE(block, nullptr);
  Probe* probe = AddProbe(41, InRoom(7, 7));
  // Uid 41 is the probe, not a block, and its push reaches the probe as no event.
  Deliver(MSG_PUSH, Payload().Add(uint32_t{41}).Add(int32_t{DIR_LEFT}));
  Deliver(MSG_PUSH, Payload().Add(uint32_t{40}).Add(int32_t{9}));
  EXPECT_FALSE(block->moved) << "no such direction";
  EXPECT_TRUE(probe->events.empty());
  Deliver(MSG_PUSH, Payload().Add(uint32_t{40}).Add(int32_t{DIR_LEFT}));
  EXPECT_TRUE(block->moved);
  EXPECT_EQ(block->state, Pushblock::STATE_SLIDING);
  // One tile to the left of the block at (3712, 2592): (115 × 32, 81 × 32) = (3680, 2592).
  EXPECT_EQ(block->target, Vec2(115.0f * 32, 81.0f * 32));
}

// A client's hero pushes blocks too: its push must reach the server's block,
// or the two worlds part ways.
TEST_F(ReceiveTest, AClientsPushSlidesTheServersBlock) {
  MakeLocalHero(3840.0f, 2656.0f);
  MakeRemoteHero(3776.0f, 2656.0f);
  const Vec2 tile(116.0f, 81.0f);
  // The spawn gives the block its uid here, and the test reads it back with GetUID for the
  // message.
  auto* block = static_cast<Pushblock*>(app->Spawn(TYPE_PUSHBLOCK, &tile, true, -1));
  ASSERT_NE(block, nullptr);
  Deliver(MSG_PUSH, Payload().Add(block->GetUID()).Add(int32_t{DIR_LEFT}));
  // On the server a client's push is accepted, unlike the types in the unauthorized test.
  EXPECT_EQ(LogLines("Server received unauthorized net message:"), 0);
  EXPECT_TRUE(block->moved);
  EXPECT_EQ(block->state, Pushblock::STATE_SLIDING);
}

TEST_F(ReceiveTest, ADroppedPickupIsMadeHereWithItsPlaceAndLife) {
  app->isServer = false;
  MakeLocalHero(3776.0f, 2656.0f);
  const unsigned entities = renderer->GetEntityCount();
  // A pickup message holds its type, x, y and life, each 4 bytes.
  Deliver(MSG_PICKUP, Payload().Add(uint32_t{PICKUP_HEART}).Add(3700.0f).Add(2600.0f).Add(10.0f));
  ASSERT_EQ(renderer->GetEntityCount(), entities + 1);
  // The cast checks that the entity at the back is a Heart, the kind PICKUP_HEART asks for.
  auto* heart = dynamic_cast<Heart*>(renderer->GetEntity(entities));
  ASSERT_NE(heart, nullptr) << "added at the back";
  EXPECT_EQ(heart->GetPosition(), Vec2(3700.0f, 2600.0f));
  EXPECT_EQ(heart->life, 10.0f);
  EXPECT_EQ(LogLines("pickup spawned: 4 (3700.000000, 2600.000000) life: 10.000000"), 1);

  // Each row has one bad field: a NaN x, a negative y, a life that is infinite or NaN, or an x of
  // 1e9, far past the world's 8,192-pixel width.
  const float bad[][3] = {{NAN, 2600.0f, 10.0f},
                          {3700.0f, -1.0f, 10.0f},
                          {3700.0f, 2600.0f, INFINITY},
                          {3700.0f, 2600.0f, NAN},
                          {1.0e9f, 2600.0f, 10.0f}};
  for (const auto& fields : bad) {
    Deliver(MSG_PICKUP, Payload().Add(uint32_t{PICKUP_KEY}).Add(fields[0]).Add(fields[1]).Add(fields[2]));
  }
  EXPECT_EQ(renderer->GetEntityCount(), entities + 1);
}
