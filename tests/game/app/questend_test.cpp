// The quest's end in the application: prizes that appear once their room is
// cleared (and are told to a client that knows of them), the guardian beaten
// for good, and the figures of the ending (monsters beaten, falls).
#include <gtest/gtest.h>

#include <cstring>

#include "game/enemies/guardian.h"
#include "game/hero/aveth.h"
#include "game/net/net.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/sound/soundtable.h"
#include "tests/game/enemies/registry_fixtures.h"
#include "tests/game/net/net_test_support.h"

namespace {

class QuestEndTest : public registry_test::RegistryTest {
 protected:
  // The quest of the test, its state fresh; the server's hero stands in the
  // test room.
  void StartQuest(const char* lines) {
    ASSERT_EQ(app->quest.Parse(lines), 0);
    app->GetQuestState().Reset(app->quest.Objects().size());
    LoadWorld();
    hero = MakeHero(kRoomX * 512.0f + 200.0f, kRoomY * 352.0f + 150.0f);
    heroes.pop_back();
    app->localHero = hero;
  }
  void TearDown() override {
    app->localHero = nullptr;
    if (hero != nullptr) {
      renderer->RemoveEntity(hero);
      OX_DELETE hero;
    }
    RegistryTest::TearDown();
  }
  // Kills every monster of the world as a weapon would, and lets the tick
  // pass hand them to the application.
  void KillMonsters() {
    for (unsigned i = renderer->GetEntityCount(); i-- > 0;) {
      Entity* entity = renderer->GetEntity(i);
      if (!entity->hostile) continue;
      entity->Dead();
      renderer->RemoveEntity(entity);
      app->RetireEntity(entity);
    }
    app->ReleaseEndedEntities();
  }

  // The application becomes the server of `client` on loopback, once the
  // client has said it knows of prizes and the ending.
  void ServeClient(NetConnection& client) {
    app->connection = OX_NEW NetConnection(NetConnection::kAccessPassword, "Server");
    ASSERT_TRUE(ConnectOnLoopback(*app->connection, client));
    ASSERT_TRUE(
        PumpUntil({app->connection, &client}, [&] { return app->connection->PeerHas(kFeatureGuardian); }));
  }

  Aveth* hero = nullptr;
};

TEST_F(QuestEndTest, APrizeAppearsOnceEveryMonsterOfItsRoomIsBeaten) {
  SetCounts(TYPE_PELVOK_RED, 2, 2);
  StartQuest("prize 3 2 5 5 key 1 0\nprize 4 2 5 5 heart 1 0\n");
  const QuestState& state = app->GetQuestState();
  app->PopulateRoom(kRoomX, kRoomY, false);
  app->UpdatePrizes();
  EXPECT_FALSE(state.IsShown(0)) << "two Pelvoks are left";
  KillMonsters();
  app->UpdatePrizes();
  EXPECT_TRUE(state.IsShown(0));
  EXPECT_FALSE(state.IsShown(1)) << "another room's";
  EXPECT_EQ(state.monstersBeaten, 2);
}

TEST_F(QuestEndTest, ARoomLeftBeforeItIsClearedShowsNoPrize) {
  SetCounts(TYPE_PELVOK_RED, 1, 1);
  StartQuest("prize 3 2 5 5 key 1 0\n");
  app->PopulateRoom(kRoomX, kRoomY, false);
  hero->SetPosition(Vec2((kRoomX + 1) * 512.0f + 200.0f, kRoomY * 352.0f + 150.0f));
  app->UpdatePrizes();
  KillMonsters();  // culled, as the room is when its last hero leaves
  app->UpdatePrizes();
  EXPECT_FALSE(app->GetQuestState().IsShown(0));
  // Back in, the room fills again and must be cleared again.
  hero->SetPosition(Vec2(kRoomX * 512.0f + 200.0f, kRoomY * 352.0f + 150.0f));
  app->PopulateRoom(kRoomX, kRoomY, false);
  app->UpdatePrizes();
  EXPECT_FALSE(app->GetQuestState().IsShown(0));
  KillMonsters();
  app->UpdatePrizes();
  EXPECT_TRUE(app->GetQuestState().IsShown(0));
}

TEST_F(QuestEndTest, TheGuardianBeatenStaysBeatenAndItsPrizeAppears) {
  StartQuest("guardian 3 2 5 4\nprize 3 2 7 7 treasure 1 0\n");
  app->PopulateRoom(kRoomX, kRoomY, false);
  ASSERT_EQ(CountType(TYPE_GUARDIAN), 1);
  app->UpdatePrizes();
  EXPECT_FALSE(app->GetQuestState().IsShown(1));
  KillMonsters();
  app->UpdatePrizes();
  EXPECT_TRUE(app->GetQuestState().IsDone(0)) << "the guardian's object";
  EXPECT_TRUE(app->GetQuestState().IsShown(1));
  EXPECT_EQ(app->GetQuestState().monstersBeaten, 1);
  app->PopulateRoom(kRoomX, kRoomY, false);
  EXPECT_EQ(CountType(TYPE_GUARDIAN), 0);
}

// The host counts the falls of both heroes; a client leaves it to the host.
TEST_F(QuestEndTest, TheHostCountsEveryFall) {
  StartQuest("");
  app->OnGameEvent(Aveth::kGameEventFell, 0);
  app->OnGameEvent(Aveth::kGameEventFell, 1);
  EXPECT_EQ(app->GetQuestState().deaths, 2);
  app->isServer = false;
  app->OnGameEvent(Aveth::kGameEventFell, 1);
  EXPECT_EQ(app->GetQuestState().deaths, 2);
  app->OnGameEvent(Aveth::kGameEventStoodUp, 7);
  ASSERT_GE(app->GetNotices().Count(), 2);
  EXPECT_STREQ(app->GetNotices().Row(app->GetNotices().Count() - 1), "It cost you 7 dralms.");
}

// A client that knows of prizes hears of each one that appears, and of those
// that appeared before it came.
TEST_F(QuestEndTest, AClientHearsOfThePrizesThatAppear) {
  StartQuest("prize 3 2 5 5 key 1 0\nprize 3 3 5 5 key 1 0\nprize 3 3 6 6 dralms 5 0\n");
  app->GetQuestState().MarkShown(0);  // before the client came
  NetConnection client(NetConnection::kAccessPassword, "Client");
  PeerRecorder heard(client);
  ASSERT_NO_FATAL_FAILURE(ServeClient(client));
  app->UpdatePrizes();
  hero->SetPosition(Vec2(kRoomX * 512.0f + 200.0f, (kRoomY + 1) * 352.0f + 150.0f));
  app->PopulateRoom(kRoomX, kRoomY + 1, false);
  app->UpdatePrizes();
  ASSERT_TRUE(PumpUntil({app->connection, &client}, [&] { return heard.messages.size() >= 3; }));
  PumpFor({app->connection, &client}, 50);
  ASSERT_EQ(heard.messages.size(), 3u);
  const uint16_t told[] = {0, 1, 2};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(heard.messages[i].type, MSG_QUEST_END);
    ASSERT_EQ(heard.messages[i].payload.size(), 3u);
    EXPECT_EQ(heard.messages[i].payload[0], 1);
    uint16_t index = 0;
    std::memcpy(&index, heard.messages[i].payload.data() + 1, 2);
    EXPECT_EQ(index, told[i]);
  }
  OX_DELETE app->connection;
  app->connection = nullptr;
}

// The treasure taken: the fanfare and the ending on the server, with the
// quest's figures, and message 19 with them to a client that knows of it.
TEST_F(QuestEndTest, TheTreasureTakenShowsTheEndingOnBothSides) {
  StartQuest("guardian 3 2 5 4\nprize 3 2 7 7 treasure 1 0\n");
  hero_test::SoundScope sounds;
  NetConnection client(NetConnection::kAccessPassword, "Client");
  PeerRecorder heard(client);
  ASSERT_NO_FATAL_FAILURE(ServeClient(client));
  QuestState& state = app->GetQuestState();
  state.deaths = 2;
  state.monstersBeaten = 40;
  state.questSeconds = 754.5f;
  state.MarkRoomSeen(3, 2);
  app->UpdateEnding();
  EXPECT_FALSE(app->GetEnding().IsOpen()) << "the treasure lies there still";
  state.MarkDone(1);
  app->UpdateEnding();
  ASSERT_TRUE(app->GetEnding().IsOpen());
  EXPECT_TRUE(state.treasureTaken);
  EXPECT_TRUE(sounds.TakePlay(kSoundFanfare));
  EXPECT_EQ(app->GetEnding().Figures().seconds, 754u);
  EXPECT_EQ(app->GetEnding().Figures().roomsSeen, 1);
  app->UpdateEnding();  // once
  ASSERT_TRUE(PumpUntil({app->connection, &client}, [&] { return !heard.messages.empty(); }));
  PumpFor({app->connection, &client}, 50);
  ASSERT_EQ(heard.messages.size(), 1u);
  const std::vector<uint8_t>& payload = heard.messages[0].payload;
  EXPECT_EQ(heard.messages[0].type, MSG_QUEST_END);
  ASSERT_EQ(payload.size(), 17u);
  EXPECT_EQ(payload[0], 2);
  int32_t figures[4] = {};
  std::memcpy(figures, payload.data() + 1, sizeof figures);
  EXPECT_EQ(figures[0], 754);
  EXPECT_EQ(figures[1], 2);
  EXPECT_EQ(figures[2], 40);
  EXPECT_EQ(figures[3], 1);

  // The same message on a client opens its ending with the host's name first.
  app->isServer = false;
  app->SetPlayerName("Ben");
  app->GetQuestState().treasureTaken = false;
  NetMessage message(MSG_QUEST_END);
  message.stream.Write(payload.data(), static_cast<uint32_t>(payload.size()));
  std::snprintf(app->remoteName, sizeof app->remoteName, "Anna");
  app->netRecvData(&message);
  ASSERT_TRUE(app->GetEnding().IsOpen());
  EXPECT_STREQ(app->GetEnding().Row(2), "Anna & Ben");
  EXPECT_EQ(app->GetEnding().Figures().monstersBeaten, 40);
  OX_DELETE app->connection;
  app->connection = nullptr;
}

}  // namespace
