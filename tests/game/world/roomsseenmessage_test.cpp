// The host's rooms seen as the server tells its client: written from the
// quest's state, read into the client's HUD map, and a payload that is cut
// short or names rooms outside the world.
#include "game/world/roomsseenmessage.h"

#include <gtest/gtest.h>

#include <array>

namespace {

QuestMap EmptyMap() {
  QuestBook book;
  EXPECT_EQ(book.Parse(""), 0);
  QuestMap map;
  map.Build(
      book, [](int, int) { return true; }, [](int, int, int*, int*) { return false; });
  return map;
}

}  // namespace

TEST(RoomsSeenMessage, TheHostsRoomsReachTheClientsMap) {
  QuestState host;
  host.Reset(0);
  const std::array<std::array<int, 2>, 4> seen = {{{7, 7}, {0, 0}, {15, 29}, {7, 20}}};
  for (const auto& room : seen) host.MarkRoomSeen(room[0], room[1]);
  NetStream stream(RoomsSeenPayloadBytes(host));
  ASSERT_TRUE(WriteRoomsSeen(host, &stream));
  EXPECT_EQ(stream.Size(), 2u + 2u * seen.size());

  QuestMap map = EmptyMap();
  QuestState client;
  client.Reset(0);
  ASSERT_EQ(ReadRoomsSeen(&stream, &map), static_cast<int>(seen.size()));
  for (const auto& room : seen) EXPECT_TRUE(map.Shows(client, room[0], room[1])) << room[0] << "," << room[1];
  EXPECT_FALSE(map.Shows(client, 8, 7));
  EXPECT_EQ(client.RoomsSeen(), 0);  // the client's own rooms seen are its hero's alone
}

TEST(RoomsSeenMessage, NothingSeenIsACountOfNone) {
  QuestState host;
  host.Reset(0);
  NetStream stream(RoomsSeenPayloadBytes(host));
  ASSERT_TRUE(WriteRoomsSeen(host, &stream));
  QuestMap map = EmptyMap();
  EXPECT_EQ(ReadRoomsSeen(&stream, &map), 0);
  // A stream without room for the count refuses the write.
  NetStream tooSmall(1);
  EXPECT_FALSE(WriteRoomsSeen(host, &tooSmall));
}

TEST(RoomsSeenMessage, AnUntrustedPayloadMarksOnlyRoomsOfTheWorld) {
  struct Case {
    const char* what;
    std::array<uint8_t, 8> bytes;
    uint32_t size;
    int read;
    int shown;  // rooms of the world marked
  };
  const Case cases[] = {
      {"count 3, two rooms", {3, 0, 7, 7, 8, 7, 0, 0}, 6, -1, 2},
      {"no count", {1, 0, 0, 0, 0, 0, 0, 0}, 1, -1, 0},
      {"rooms outside the world", {3, 0, 16, 0, 0, 30, 255, 255}, 8, 3, 0},
  };
  for (const Case& c : cases) {
    NetStream payload(c.size);
    ASSERT_TRUE(payload.Write(c.bytes.data(), c.size));
    QuestMap map = EmptyMap();
    EXPECT_EQ(ReadRoomsSeen(&payload, &map), c.read) << c.what;
    QuestState none;
    none.Reset(0);
    int shown = 0;
    for (int y = 0; y < QuestBook::kRoomsY; ++y) {
      for (int x = 0; x < QuestBook::kRoomsX; ++x) shown += map.Shows(none, x, y) ? 1 : 0;
    }
    EXPECT_EQ(shown, c.shown) << c.what;
  }
}
