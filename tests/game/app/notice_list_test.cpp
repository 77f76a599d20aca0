/*
 * Tests NoticeList, a list of text rows added with a start time and removed by Expire once their
 * show time has passed. Lines are wrapped at 32 characters, unprintable bytes are replaced, the
 * oldest row is dropped when the list is full, and timing holds across a 32-bit clock wrap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/noticelist.h"

namespace {

std::vector<std::string> Rows(const NoticeList& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.Count(); ++i) rows.emplace_back(list.Row(i));
  return rows;
}

}  // namespace

TEST(NoticeList, LongLinesWrapUnprintableBytesShowAsQuestionMarksAndEachRowLeavesOnItsOwnTime) {
  NoticeList list;
  // The 6000 gives this row its own show time. The rows without one use kShowMs. A 40-character
  // line becomes 32 and 8, and an empty line adds no row.
  list.Add(1000, "Cai: \x01hello\x7f", 6000);
  list.Add(1000, std::string(40, 'a').c_str());
  list.Add(1000, "");
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{"Cai: ?hello?", std::string(32, 'a'), std::string(8, 'a')}));
  // A row stays until kShowMs milliseconds have passed and leaves exactly at that point.
  list.Expire(1000 + NoticeList::kShowMs - 1);
  EXPECT_EQ(list.Count(), 3);
  list.Expire(1000 + NoticeList::kShowMs);
  EXPECT_EQ(Rows(list), std::vector<std::string>{"Cai: ?hello?"});
  list.Expire(7000);
  EXPECT_EQ(list.Count(), 0);
}

TEST(NoticeList, TheOldestRowGoesWhenTheListIsFullAndTimesWrapAroundTheClock) {
  NoticeList list;
  const uint32_t nearWrap = 0xFFFFFF00u;
  // Two rows over kMaxRows push out rows "0" and "1".
  for (int i = 0; i < NoticeList::kMaxRows + 2; ++i) list.Add(nearWrap, std::to_string(i).c_str());
  ASSERT_EQ(list.Count(), NoticeList::kMaxRows);
  EXPECT_EQ(std::string(list.Row(0)), "2");
  // The unsigned times wrap past zero, and the elapsed time is still measured correctly.
  list.Expire(nearWrap + 1000);  // past zero on the clock, before the rows' end
  EXPECT_EQ(list.Count(), NoticeList::kMaxRows);
  list.Expire(nearWrap + NoticeList::kShowMs);
  EXPECT_EQ(list.Count(), 0);
}
