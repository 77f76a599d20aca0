// The quest's state: one flag per object, the rooms seen, and a reset that
// forgets a previous quest. Indexes and rooms come from the network and the
// save, so out-of-range ones must neither count nor crash.
#include "game/world/queststate.h"

#include <gtest/gtest.h>

TEST(QuestState, MarksObjectsDoneAndIgnoresIndexesOutOfRange) {
  QuestState state;
  state.Reset(3);
  EXPECT_EQ(state.ObjectCount(), 3u);
  state.MarkDone(1);
  state.MarkDone(1);
  state.MarkDone(3);
  state.MarkDone(static_cast<size_t>(-1));
  EXPECT_FALSE(state.IsDone(0));
  EXPECT_TRUE(state.IsDone(1));
  EXPECT_FALSE(state.IsDone(2));
  EXPECT_FALSE(state.IsDone(3));
  EXPECT_EQ(state.ObjectCount(), 3u);
}

TEST(QuestState, CountsEachRoomSeenOnceWithinTheWorld) {
  struct Case {
    int x, y;
    bool inWorld;
  };
  const Case cases[] = {
      {7, 7, true},
      {0, 0, true},
      {QuestBook::kRoomsX - 1, QuestBook::kRoomsY - 1, true},
      {-1, 3, false},
      {3, -1, false},
      {QuestBook::kRoomsX, 0, false},
      {0, QuestBook::kRoomsY, false},
  };
  QuestState state;
  state.Reset(0);
  int expected = 0;
  for (const Case& c : cases) {
    state.MarkRoomSeen(c.x, c.y);
    state.MarkRoomSeen(c.x, c.y);
    expected += c.inWorld ? 1 : 0;
    EXPECT_EQ(state.WasRoomSeen(c.x, c.y), c.inWorld) << c.x << "," << c.y;
    EXPECT_EQ(state.RoomsSeen(), expected) << c.x << "," << c.y;
  }
  // A neighbour of a seen room stays unseen (rows and columns not mixed up).
  EXPECT_FALSE(state.WasRoomSeen(7, 8));
  EXPECT_FALSE(state.WasRoomSeen(8, 7));
}

TEST(QuestState, ResetForgetsTheLastQuest) {
  QuestState state;
  state.Reset(2);
  state.MarkDone(0);
  state.MarkRoomSeen(7, 7);
  state.deaths = 2;
  state.monstersBeaten = 9;
  state.treasureTaken = true;
  state.questSeconds = 12.5f;
  state.Reset(5);
  EXPECT_EQ(state.ObjectCount(), 5u);
  EXPECT_FALSE(state.IsDone(0));
  EXPECT_FALSE(state.WasRoomSeen(7, 7));
  EXPECT_EQ(state.RoomsSeen(), 0);
  EXPECT_EQ(state.deaths, 0);
  EXPECT_EQ(state.monstersBeaten, 0);
  EXPECT_FALSE(state.treasureTaken);
  EXPECT_EQ(state.questSeconds, 0.0f);
}
