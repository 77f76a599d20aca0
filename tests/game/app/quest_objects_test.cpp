// The quest's objects in play on the server (chests, finds, wares, barriers
// and what blocks a hero), what it tells its client with message 18, and how
// a client takes that message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/game/net/net_test_support.h"
#include "tests/game/net/replication_fixtures.h"

using replication_test::Payload;

namespace {

// Room (7, 7) starts at map cell (112, 77), pixels (3584, 2464).
constexpr float kRoomLeft = 3584.0f, kRoomTop = 2464.0f;
// The quest's objects, one per line, take their index from their line order (the trailing
// numbers), and the tests below name them by it. Every line is in room (7, 7), the room SetUp puts
// the application in. The ware's 30 is the price the buy test expects. The barrier's last number,
// 9, is the tile its cell shows once it opens.
constexpr const char* kQuest =
    "chest 7 7 5 4 boomerang 1 0\n"       // 0
    "item 7 7 9 4 bombs 6 0\n"            // 1
    "ware 7 7 11 4 bow 1 30\n"            // 2
    "barrier 7 7 5 8 fire 1 0 9\n"        // 3
    "person 7 7 2 2 Hello there.|Bye.\n"  // 4
    "chest 7 7 13 4 heart 1 0\n";         // 5

// Cells are 32 pixels square, counted from the room's top-left: Cell(5, 5) is (3584 + 160, 2464 +
// 160) = (3744, 2624).
Vec2 Cell(int c, int r) { return {kRoomLeft + c * 32.0f, kRoomTop + r * 32.0f}; }

// Scans every notice row and matches whole text only, so a notice that merely contains `text` does
// not count.
bool ShowsNotice(const CTestApp& app, const std::string& text) {
  const NoticeList& notices = app.GetNotices();
  for (int i = 0; i < notices.Count(); ++i) {
    if (text == notices.Row(i)) return true;
  }
  return false;
}

class QuestObjectsTest : public replication_test::ReplicationTest {
 protected:
  void SetUp() override {
    ReplicationTest::SetUp();
    // Parse returns 0 on success; the state is then sized to the six parsed objects, so indices 0
    // to 5 are valid and the client test can check that the count stays 6.
    ASSERT_EQ(app->quest.Parse(kQuest), 0);
    app->GetQuestState().Reset(app->quest.Objects().size());
    app->roomX = 7;
    app->roomY = 7;
    // The room is set first, matching the (7, 7) that every line of kQuest names.
    app->PrepareQuestObjects();
  }
  // A quest hero with nothing but its sword, standing with its box's
  // top-left at `at` and facing `facing`.
  Aveth* Hero(Aveth* hero, Vec2 at, int facing) {
    hero->StartQuest({});
    hero->SetPosition(at);
    hero->SetDirection(facing);
    return hero;
  }
  // The application owns the host connection and the fixture owns the guest; guestLog records what
  // the guest receives. The wait ends only once the host sees the guest's quest-object feature, so
  // updates after this call have a peer that knows message 18.
  void ConnectGuest() {
    app->connection = OX_NEW NetConnection(NetConnection::kAccessPassword, "Host");
    guest = std::make_unique<NetConnection>(NetConnection::kAccessPassword, "Guest");
    guestLog = std::make_unique<PeerRecorder>(*guest);
    ASSERT_TRUE(ConnectOnLoopback(*app->connection, *guest));
    PumpUntil({app->connection, guest.get()}, [&] { return app->connection->PeerHas(kFeatureQuestObjects); });
  }
  std::vector<std::vector<uint8_t>> QuestMessages() {
    // Pumps both ends before reading, so messages queued by earlier updates have arrived; payloads
    // are kept in arrival order.
    PumpFor({app->connection, guest.get()}, 100);
    std::vector<std::vector<uint8_t>> found;
    for (const ReceivedMessage& message : guestLog->messages) {
      if (message.type == MSG_QUEST_OBJECT) found.push_back(message.payload);
    }
    return found;
  }
  const QuestState& State() { return app->GetQuestState(); }

  std::unique_ptr<NetConnection> guest;
  std::unique_ptr<PeerRecorder> guestLog;
};

}  // namespace

TEST_F(QuestObjectsTest, TheSwordKeyOpensAFacedChestOnceAndGivesWhatItHolds) {
  // Below the chest, its feet against the chest's cell, facing up.
  Aveth* hero = Hero(MakeLocalHero(0, 0), Cell(5, 5) + Vec2(0.0f, -14.0f), DIR_UP);
  ASSERT_FALSE(hero->OwnsItem(Aveth::ITEM_BOOMERANG));
  // The hero faces the shut chest 0, so the key acts on it: it is marked done, its boomerang is
  // given and the notice is shown.
  EXPECT_TRUE(app->UseQuestObject());
  EXPECT_TRUE(State().IsDone(0));
  EXPECT_TRUE(hero->OwnsItem(Aveth::ITEM_BOOMERANG));
  EXPECT_TRUE(ShowsNotice(*app, "You found the boomerang!"));
  // Open now: the key swings the sword again.
  EXPECT_FALSE(app->UseQuestObject());
  hero->SetDirection(DIR_DOWN);
  EXPECT_FALSE(app->UseQuestObject());
}

TEST_F(QuestObjectsTest, ChestsAndPeopleBlockHeroesButFindsDoNot) {
  Aveth* hero = Hero(MakeLocalHero(0, 0), Cell(5, 5), DIR_UP);
  EXPECT_FALSE(hero->IsWalkable(Cell(5, 4)));  // the chest, open or shut
  EXPECT_FALSE(hero->IsWalkable(Cell(2, 2)));  // the person
  // A find lying free does not block; (4, 4) is plain floor, the control.
  EXPECT_TRUE(hero->IsWalkable(Cell(9, 4)));   // the bombs lying free
  EXPECT_TRUE(hero->IsWalkable(Cell(4, 4)));
}

TEST_F(QuestObjectsTest, ATouchedFindIsTakenOnceByWhicheverHeroTouchesIt) {
  Aveth* local = Hero(MakeLocalHero(0, 0), Cell(0, 0), DIR_DOWN);
  // Only the remote hero stands on the bombs; the local one is far off at (0, 0).
  Aveth* remote = Hero(MakeRemoteHero(0, 0), Cell(9, 4), DIR_DOWN);
  app->UpdateQuestObjects();
  EXPECT_TRUE(State().IsDone(1));
  EXPECT_EQ(remote->extraCount, 6);
  EXPECT_TRUE(remote->OwnsItem(Aveth::ITEM_BOMB));
  local->SetPosition(Cell(9, 4));
  // The bombs are done, so the second hero on the same cell gets nothing and the first keeps its
  // 6.
  app->UpdateQuestObjects();
  EXPECT_EQ(local->extraCount, 0);
  EXPECT_EQ(remote->extraCount, 6);
}

TEST_F(QuestObjectsTest, AWareIsBoughtOnlyWithEnoughDralmsAndTheBuyerIsToldThePrice) {
  Aveth* hero = Hero(MakeLocalHero(0, 0), Cell(11, 4), DIR_DOWN);
  // One dralm short of the price of 30: nothing is bought, but both the price and the amount held
  // are shown.
  hero->currency = 29;
  app->UpdateQuestObjects();
  EXPECT_FALSE(State().IsDone(2));
  EXPECT_FALSE(hero->OwnsItem(Aveth::ITEM_ARROW));
  EXPECT_TRUE(ShowsNotice(*app, "the bow costs 30 dralms.")) << app->GetNotices().Row(0);
  EXPECT_TRUE(ShowsNotice(*app, "You have 29."));
  hero->currency = 35;
  app->UpdateQuestObjects();
  EXPECT_TRUE(State().IsDone(2));
  EXPECT_TRUE(hero->OwnsItem(Aveth::ITEM_ARROW));
  // The cost may sit partly in currencyPending, so the sum is checked: 35 - 30 = 5.
  EXPECT_EQ(hero->currency + hero->currencyPending, 5);
  EXPECT_TRUE(ShowsNotice(*app, "You bought the bow!"));
}

TEST_F(QuestObjectsTest, ABarrierOpensForGoodForAHeroHoldingItsItem) {
  // The room's first map cell (112, 77) plus the barrier's cell (5, 8) gives map cell (117, 85);
  // layer 0 is given tile 18 so the change to 9 can be seen.
  const int column = 112 + 5, row = 77 + 8;
  renderer->SetMapTile(column, row, 0, 18);
  Aveth* hero = Hero(MakeLocalHero(0, 0), Cell(5, 9) + Vec2(0.0f, -14.0f), DIR_UP);
  app->UpdateQuestObjects();
  EXPECT_FALSE(State().IsDone(3)) << "opened without the fire";
  EXPECT_EQ(renderer->GetMapTile(column, row, 0), 18);
  // Three tries: no item, the item while facing away, then the item while facing up. Only the last
  // opens the barrier.
  hero->Give(QuestItem::kFire, 1);
  hero->SetDirection(DIR_LEFT);
  app->UpdateQuestObjects();
  EXPECT_FALSE(State().IsDone(3)) << "opened by a hero facing away";
  hero->SetDirection(DIR_UP);
  app->UpdateQuestObjects();
  EXPECT_TRUE(State().IsDone(3));
  EXPECT_EQ(renderer->GetMapTile(column, row, 0), 9);
  EXPECT_TRUE(ShowsNotice(*app, "The way is open!"));
}

TEST_F(QuestObjectsTest, APersonSpeaksPageByPage) {
  // One pixel left of the cell beside the person at (2, 2), touching it and facing it.
  Hero(MakeLocalHero(0, 0), Cell(3, 2) + Vec2(-1.0f, 0.0f), DIR_LEFT);
  ASSERT_TRUE(app->UseQuestObject());
  const TextBox& box = app->GetTextBox();
  ASSERT_TRUE(box.IsOpen());
  // The person's text splits at '|' into two pages, and the first page's first row is the
  // greeting.
  ASSERT_EQ(box.PageCount(), 2u);
  EXPECT_EQ((*box.Page())[0], "Hello there.");
}

TEST_F(QuestObjectsTest, TheServerTellsItsClientOfEachObjectDoneAndOfThoseDoneBeforeItCame) {
  Aveth* hero = Hero(MakeLocalHero(0, 0), Cell(5, 5) + Vec2(0.0f, -14.0f), DIR_UP);
  // Chest 0 is done before any client exists, so its later message carries kQuestNoFinder.
  ASSERT_TRUE(app->UseQuestObject());  // chest 0, before the client came
  ConnectGuest();
  app->UpdateQuestObjects();
  app->UpdateQuestObjects();  // told once, not every frame
  hero->SetPosition(Cell(9, 4));
  app->UpdateQuestObjects();  // the bombs, 1
  const std::vector<std::vector<uint8_t>> sent = QuestMessages();
  ASSERT_EQ(sent.size(), 2u);
  // Each payload is the index in two bytes, low byte first, then 1, then the finder's uid. Index 1
  // reads {1, 0}.
  EXPECT_EQ(sent[0], (std::vector<uint8_t>{0, 0, 1, kQuestNoFinder}));
  EXPECT_EQ(sent[1], (std::vector<uint8_t>{1, 0, 1, static_cast<uint8_t>(Aveth::kServerHeroUid)}));
}

TEST_F(QuestObjectsTest, AClientOpensAChestThroughItsServerAndMarksWhatTheServerTells) {
  // As a client, the application asks its server instead of acting itself; the remote hero here is
  // the host's.
  app->isServer = false;
  Aveth* own = Hero(MakeLocalHero(0, 0), Cell(13, 5) + Vec2(0.0f, -14.0f), DIR_UP);
  Aveth* host = Hero(MakeRemoteHero(0, 0), Cell(0, 0), DIR_UP);
  // Without a server that knows the quest's objects the key swings.
  EXPECT_FALSE(app->UseQuestObject());
  EXPECT_FALSE(State().IsDone(5));
  // Index 5 (the heart chest) with finder 1 marks it done and gives the heart to the client's own
  // hero.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{5}).Add(uint8_t{1}).Add(uint8_t{1}));
  EXPECT_TRUE(State().IsDone(5));
  EXPECT_EQ(own->maxHealth, 4.0f);
  // The same message again is a duplicate; nothing more is given.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{5}).Add(uint8_t{1}).Add(uint8_t{1}));
  EXPECT_EQ(own->maxHealth, 4.0f) << "given twice";
  // One done before this client came gives nothing to anyone; a short
  // message (no finder) likewise.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{1}).Add(uint8_t{1}).Add(kQuestNoFinder));
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{2}).Add(uint8_t{1}));
  EXPECT_TRUE(State().IsDone(1));
  EXPECT_TRUE(State().IsDone(2));
  EXPECT_EQ(host->extraCount + own->extraCount, 0);
  EXPECT_FALSE(host->OwnsItem(Aveth::ITEM_ARROW) || own->OwnsItem(Aveth::ITEM_ARROW));
  // The server's hero found the boomerang chest; an index the quest lacks is dropped.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{0}).Add(uint8_t{1}).Add(uint8_t{0}));
  EXPECT_TRUE(host->OwnsItem(Aveth::ITEM_BOOMERANG));
  EXPECT_FALSE(own->OwnsItem(Aveth::ITEM_BOOMERANG));
  // Index 6 is one past the last object, so the message is dropped and the state does not grow.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{6}).Add(uint8_t{1}).Add(uint8_t{0}));
  EXPECT_EQ(State().ObjectCount(), 6u);
}

TEST_F(QuestObjectsTest, AServerTakesNoQuestObjectMessageFromItsClient) {
  // The fixture's application is a server, so the message is ignored and object 0 stays undone.
  Deliver(MSG_QUEST_OBJECT, Payload().Add(uint16_t{0}).Add(uint8_t{1}).Add(uint8_t{0}));
  EXPECT_FALSE(State().IsDone(0));
}
