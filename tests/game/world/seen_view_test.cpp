// How far back the server judges a client's attack: the look-back a client's
// message can ask for, and the place of a monster that far back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/world/entity.h"
#include "game/world/seenview.h"

namespace {

class Standing : public Entity {
 public:
  Standing() : Entity(nullptr) {}
  void SendEvent(int, EventParam*, EventParam*) override {}
};

}  // namespace

// Nothing a client says makes the server look back further than half a
// second, or into the future, and a damaged tick is judged as the present.
TEST(SeenView, ALookBackIsWithinHalfASecondOfThePresent) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    double seenTick;
    double tick, lookBack;
  } const cases[] = {
      {"12.5 ticks back", 87.5, 87.5, 12.5},
      {"the present", 100.0, 100.0, 0.0},
      {"ahead of the server", 104.0, 104.0, 0.0},
      {"far back: half a second", 3.0, 3.0, SeenView::kMaxLookBackTicks},
      {"negative: nothing", -5.0, -1.0, 0.0},
      {"not a number: nothing", std::nan(""), -1.0, 0.0},
      {"infinite: nothing", -inf, -1.0, 0.0},
  };
  for (const Case& c : cases) {
    const SeenView view = SeenView::OfTick(c.seenTick, 100.0);
    EXPECT_EQ(view.tick, c.tick) << c.what;
    EXPECT_EQ(view.lookBackTicks, c.lookBack) << c.what;
  }
}

TEST(SeenView, TheLagBehindTheNewestIsNeverMoreThanTheLookBack) {
  const SeenView view = SeenView::OfTick(80.0, 100.0);
  struct Case {
    double lag, within;
  } const cases[] = {{4.5, 4.5}, {0.0, 0.0}, {-3.0, 0.0}, {35.0, 20.0}, {std::nan(""), 0.0}};
  for (const Case& c : cases) EXPECT_EQ(view.LagWithin(c.lag), c.within) << c.lag;
  EXPECT_EQ(SeenView().LagWithin(4.0), 0.0) << "no view, no lag";
}

// The monster walked right 3 px a tick to x = 160 at tick 100 and stands at
// 170 now (between two ticks of the server's).
TEST(SeenView, AnEntityIsJudgedWhereItWasThatFarBack) {
  Standing monster;
  monster.SetPosition(Vec2(170.0f, 50.0f));
  EXPECT_EQ(monster.PlaceSeen(12.0), Vec2(170.0f, 50.0f)) << "no places kept: where it stands";
  for (int tick = 70; tick <= 100; ++tick) monster.track.Add(tick, Vec2(160.0f - 3.0f * (100 - tick), 50.0f));
  struct Case {
    double lookBack;
    float x;
  } const cases[] = {{0.0, 170.0f}, {2.0, 154.0f}, {12.5, 122.5f}, {30.0, 70.0f}, {45.0, 70.0f}};
  for (const Case& c : cases) EXPECT_EQ(monster.PlaceSeen(c.lookBack), Vec2(c.x, 50.0f)) << c.lookBack;
}
