// The entity registry: Spawn by type number, PopulateRoom from a room's spawn
// counts and second tile layer, and PickFreeTile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "game/net/netmessages.h"
#include "game/net/peerfeatures.h"
#include "game/render/rendprael.h"
#include "game/world/pushblock.h"
#include "tests/game/enemies/registry_fixtures.h"
#include "tests/game/net/net_test_support.h"

namespace {

using registry_test::RegistryTest;

// A reserved type number spawns nothing and uses up no uid, so nextUid still holds its starting
// value afterwards.
TEST_F(RegistryTest, ReservedTypeCreatesNothing) {
  LoadWorld();
  const Vec2 tile(3.0f, 4.0f);
  EXPECT_EQ(app->Spawn(TYPE_RESERVED, &tile, true, -1), nullptr);
  EXPECT_EQ(renderer->GetEntityCount(), 0u);
  EXPECT_EQ(app->nextUid, CTestApp::kFirstSpawnedUid);
}

// Over 50 seeds the picked tile stays in columns 2 to 13 and rows 2 to 8 of the room. In world
// tiles that is 50 to 61 across (3 * 16 + 2 to 3 * 16 + 13) and 24 to 30 down (2 * 11 + 2 to 2 *
// 11 + 8).
TEST_F(RegistryTest, FreeTileIsAnInnerTileOfTheRoom) {
  LoadWorld();
  for (unsigned seed = 1; seed <= 50; ++seed) {
    std::srand(seed);
    Vec2 tile;
    ASSERT_TRUE(app->PickFreeTile(&tile, kRoomX, kRoomY));
    EXPECT_GE(tile.x, kRoomX * 16 + 2);
    EXPECT_LE(tile.x, kRoomX * 16 + 13);
    EXPECT_GE(tile.y, kRoomY * 11 + 2);
    EXPECT_LE(tile.y, kRoomY * 11 + 8);
  }
}

// Every free value is accepted; the room's only free tile is always found,
// also when the random draws keep missing it.
TEST_F(RegistryTest, OnlyFreeTileIsFoundForEachFreeValue) {
  // Each pass fills every inner tile with 48 and then gives only the inner corner (13, 8) the
  // listed value. The pick can only succeed on that one tile, and LoadWorld runs again so each
  // pass sees its own map.
  for (uint8_t free : {0, 16, 32, 64, 145, 160, 161}) {
    FillInnerTiles(48);
    map.Cell(kRoomX, kRoomY, 13, 8) = free;
    LoadWorld();
    Vec2 tile;
    ASSERT_TRUE(app->PickFreeTile(&tile, kRoomX, kRoomY)) << "value " << int(free);
    EXPECT_EQ(tile, RoomTile(13, 8)) << "value " << int(free);
  }
}

// A room without a free inner tile gives up instead of drawing for ever, and
// its monsters are not spawned.
TEST_F(RegistryTest, RoomWithoutFreeTileGetsNoMonsters) {
  FillInnerTiles(48);
  map.Cell(kRoomX, kRoomY, 0, 0) = 0;  // free, but on the room's edge
  SetCounts(TYPE_PELVOK_BLUE, 2, 2);
  LoadWorld();
  Vec2 tile(-1.0f, -1.0f);
  // Tile (0, 0) lies outside the inner area, so it does not count and the pick reports failure.
  EXPECT_FALSE(app->PickFreeTile(&tile, kRoomX, kRoomY));
  app->PopulateRoom(kRoomX, kRoomY, false);
  EXPECT_EQ(renderer->GetEntityCount(), 0u);
  EXPECT_TRUE(log.Contains("room (3, 2) has no free tile"));
}

TEST_F(RegistryTest, RoomOutsideTheWorldIsLoggedAndLeftAlone) {
  LoadWorld();
  // Column 40 is rejected with only a log line. The entity list stays empty.
  app->PopulateRoom(40, 2, false);
  EXPECT_EQ(renderer->GetEntityCount(), 0u);
  EXPECT_TRUE(log.Contains("room (40, 2) is outside the world"));
}

TEST_F(RegistryTest, EverySecondLayerTileIsReportedDirty) {
  SecondLayerCell(4, 4) = 7;
  SecondLayerCell(15, 10) = 9;
  // SecondLayerCell adds the column to kRoomX * 16, so column 16 lands on world column 64, the
  // first column of room (4, 2). Only the two marks inside the room should be reported.
  SecondLayerCell(16, 4) = 7;  // the next room's
  LoadWorld();
  app->PopulateRoom(kRoomX, kRoomY, false);
  const std::string text = log.Text();
  size_t count = 0;
  // The search restarts one character past each match, so every "dirty tile" line is counted once.
  for (size_t at = text.find("dirty tile"); at != std::string::npos; at = text.find("dirty tile", at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
}

TEST_F(RegistryTest, PushBlocksComeFromTheSecondLayer) {
  // A second-layer value of 16 places a push block on that tile.
  SecondLayerCell(3, 4) = 16;
  SecondLayerCell(12, 9) = 16;
  SecondLayerCell(7, 7) = 5;  // some other mark: no block
  LoadWorld();
  app->PopulateRoom(kRoomX, kRoomY, false);
  ASSERT_EQ(CountType(TYPE_PUSHBLOCK), 2);
  std::set<std::pair<float, float>> tiles;
  for (unsigned i = 0; i < renderer->GetEntityCount(); ++i) {
    Entity* block = renderer->GetEntity(i);
    EXPECT_TRUE(dynamic_cast<Pushblock*>(block) != nullptr);
    // Positions are divided by 32 back into tiles and gathered in a set, so the check does not
    // depend on the order of the list.
    tiles.insert({block->GetPosition().x / 32.0f, block->GetPosition().y / 32.0f});
  }
  EXPECT_EQ(tiles, (std::set<std::pair<float, float>>{{RoomTile(3, 4).x, RoomTile(3, 4).y},
                                                      {RoomTile(12, 9).x, RoomTile(12, 9).y}}));
}

TEST_F(RegistryTest, ServerGivesConsecutiveUidsFromTen) {
  LoadWorld();
  const Vec2 tile = RoomTile(5, 4);
  // Uids start at 10. The reserved spawn between them takes no number, so the third block gets 12
  // and nextUid ends at 13.
  EXPECT_EQ(app->Spawn(TYPE_PUSHBLOCK, &tile, true, -1)->GetUID(), 10u);
  EXPECT_EQ(app->Spawn(TYPE_PUSHBLOCK, &tile, true, -1)->GetUID(), 11u);
  EXPECT_EQ(app->Spawn(TYPE_RESERVED, &tile, true, -1), nullptr);
  EXPECT_EQ(app->Spawn(TYPE_PUSHBLOCK, &tile, true, -1)->GetUID(), 12u);
  EXPECT_EQ(app->nextUid, 13);
}

TEST_F(RegistryTest, ClientSpawnWithTheSentUidLeavesNextUidAlone) {
  app->isServer = false;
  LoadWorld();
  const Vec2 tile = RoomTile(5, 4);
  // On a client the last argument is the uid sent by the server. The entity takes 57 and the local
  // counter stays untouched.
  Entity* entity = app->Spawn(TYPE_PUSHBLOCK, &tile, true, 57);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->GetUID(), 57u);
  EXPECT_EQ(app->nextUid, CTestApp::kFirstSpawnedUid);
}

// The peer hears message 3 with the 24-byte record: uid, type, position.
TEST_F(RegistryTest, ServerWithAPeerAnnouncesTheNewEntity) {
  StartTestLog();
  NetConnection client(NetConnection::kAccessPassword, "Client");
  PeerRecorder heard(client);
  app->connection = OX_NEW NetConnection(NetConnection::kAccessPassword, "Server");
  ASSERT_TRUE(ConnectOnLoopback(*app->connection, client));
  LoadWorld();
  const Vec2 tile = RoomTile(5, 4);
  Entity* entity = app->Spawn(TYPE_PUSHBLOCK, &tile, true, -1);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(app->Spawn(TYPE_RESERVED, &tile, true, -1), nullptr);
  // After the first message arrives, 50 more pumps give any second message time to arrive. The
  // size check then shows the reserved spawn sent nothing.
  ASSERT_TRUE(PumpUntil({app->connection, &client}, [&] { return !heard.messages.empty(); }));
  PumpFor({app->connection, &client}, 50);
  ASSERT_EQ(heard.messages.size(), 1u);
  const ReceivedMessage& message = heard.messages[0];
  EXPECT_EQ(message.type, MSG_SPAWN);
  ASSERT_EQ(message.payload.size(), Entity::kStateRecordBytes);
  uint32_t uid = 0;
  int32_t type = 0;
  float x = 0.0f;
  // The record holds the uid at bytes 0 to 3, the type at 4 to 7 and x at 8 to 11.
  std::memcpy(&uid, message.payload.data(), 4);
  std::memcpy(&type, message.payload.data() + 4, 4);
  std::memcpy(&x, message.payload.data() + 8, 4);
  EXPECT_EQ(uid, 10u);
  EXPECT_EQ(type, TYPE_PUSHBLOCK);
  // RoomTile(5, 4).x is 48 + 5 = 53, so the peer should hear x = 53 * 32 = 1696.
  EXPECT_EQ(x, tile.x * 32.0f);
}

// A peer that has not announced the guardian's feature is told of a blue
// Gorrit in its place; one that has, of the guardian.
TEST_F(RegistryTest, PeerIsToldOfTheGuardianOnlyWhenItKnowsIt) {
  struct Case {
    uint32_t clientFeatures;
    int32_t told;
  };
  const Case cases[] = {{kOwnFeatures, TYPE_GUARDIAN},
                        {kFeatureRoundTrip | kFeatureGoodbye, TYPE_GORRIT_BLUE}};
  LoadWorld();
  for (const Case& test : cases) {
    NetConnection client(NetConnection::kAccessPassword, "Client");
    client.SetOwnFeatures(test.clientFeatures);
    PeerRecorder heard(client);
    app->connection = OX_NEW NetConnection(NetConnection::kAccessPassword, "Server");
    ASSERT_TRUE(ConnectOnLoopback(*app->connection, client));
    // The spawn waits until the server holds the features the client announced, so the type it
    // sends is chosen from those features.
    ASSERT_TRUE(PumpUntil({app->connection, &client},
                          [&] { return app->connection->PeerFeatures() == test.clientFeatures; }));
    const Vec2 tile = RoomTile(5, 4);
    ASSERT_NE(app->Spawn(TYPE_GUARDIAN, &tile, true, -1), nullptr);
    ASSERT_TRUE(PumpUntil({app->connection, &client}, [&] { return !heard.messages.empty(); }));
    int32_t type = 0;
    // Only the type at offset 4 decides the case: the guardian's number, or the blue Gorrit's in
    // its place.
    std::memcpy(&type, heard.messages[0].payload.data() + 4, 4);
    EXPECT_EQ(type, test.told) << "features " << test.clientFeatures;
    // Each case frees its entities and its server connection, so the next case starts with an
    // empty list and a fresh handshake.
    TearDownWorld();
    OX_DELETE app->connection;
    app->connection = nullptr;
  }
}

}  // namespace
