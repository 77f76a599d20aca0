#include "game/app/routeinput.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/memtrack/memtrack.h"

namespace {

// A world of 32-pixel tiles, '#' a wall, drawn from the map's top-left; the
// hero fits where its four wall probes (those of the game's hero) miss walls,
// and walks as the game's does: 3 pixels a frame, sliding onto the grid of
// the other axis.
class FakeWorld : public RouteSight {
 public:
  explicit FakeWorld(std::vector<std::string> rows) : m_rows(std::move(rows)) {}

  bool HeroAt(float* x, float* y) const override {
    *x = heroX;
    *y = heroY;
    return true;
  }
  bool HeroFits(int x, int y) const override {
    static constexpr int kProbes[4][2] = {{2, 16}, {30, 31}, {30, 16}, {2, 31}};
    for (const auto& probe : kProbes) {
      const int column = (x + probe[0]) / 32, row = (y + probe[1]) / 32;
      if (x + probe[0] < 0 || y + probe[1] < 0 || row >= static_cast<int>(m_rows.size()) ||
          column >= static_cast<int>(m_rows[row].size()) || m_rows[row][column] == '#')
        return false;
    }
    return true;
  }
  bool Reading() const override { return reading; }
  bool NearestFoe(float* x, float* y, float* width, float* height) const override {
    if (!foe) return false;
    *x = foeX;
    *y = foeY;
    *width = *height = 64.0f;
    return true;
  }

  // One frame of the hero walking where the route's keys say.
  void Walk(RouteInput* route) {
    static constexpr float kStep = 3.0f;
    float x = heroX, y = heroY;
    if (route->GetKeyState(SDLK_UP) || route->GetKeyState(SDLK_DOWN)) {
      x = Align(heroX);
      y += route->GetKeyState(SDLK_UP) ? -kStep : kStep;
    } else if (route->GetKeyState(SDLK_LEFT) || route->GetKeyState(SDLK_RIGHT)) {
      y = Align(heroY);
      x += route->GetKeyState(SDLK_LEFT) ? -kStep : kStep;
    } else {
      return;
    }
    if (HeroFits(static_cast<int>(x), static_cast<int>(std::ceil(y))) &&
        HeroFits(static_cast<int>(x), static_cast<int>(y))) {
      heroX = x;
      heroY = y;
    }
  }

  float heroX = 0.0f, heroY = 0.0f;
  bool reading = false;
  bool foe = false;
  float foeX = 0.0f, foeY = 0.0f;

 private:
  static float Align(float value) {
    const float line = std::round(value / 16.0f) * 16.0f;
    return std::fabs(line - value) <= 6.0f ? line : value + (line > value ? 6.0f : -6.0f);
  }
  std::vector<std::string> m_rows;
};

RouteInput* Route(const char* text) {
  char error[128] = "";
  RouteInput* route = RouteInput::Parse(text, error, sizeof error);
  EXPECT_NE(route, nullptr) << error;
  return route;
}

// Plays frames of a 60th of a second until the route ends (returns the
// frame) or `frames` ran (-1); counts the presses of `key` into `presses`.
int Play(RouteInput* route, FakeWorld* world, int frames, unsigned key = SDLK_SPACE, int* presses = nullptr) {
  bool wasDown = false;
  for (int frame = 0; frame < frames; ++frame) {
    route->Advance(1.0f / 60.0f);
    route->Steer(*world);
    const bool down = route->GetKeyState(key);
    if (presses != nullptr && down && !wasDown) ++*presses;
    wasDown = down;
    world->Walk(route);
    if (route->IsFinished()) return frame;
  }
  return -1;
}

// Room (0, 0): a wall across it with one gap a tile wide at column 12.
const std::vector<std::string> kWalledRoom = {"################", "#..............#", "#..............#",
                                              "#..............#", "###########.####", "#..............#",
                                              "#..............#", "#..............#", "#..............#",
                                              "#..............#", "################"};

}  // namespace

TEST(RouteInput, StepsAreReadWithTheirPlacesTimesAndKeysAndBadLinesAreRefusedByNumber) {
  RouteInput* route = Route(
      "# to the keep\n"
      "go 7 7 8 3\n"
      "\n"
      "walk up 300  # into the door\n"
      "go 12 21 7.5 8\n"
      "press d\n"
      "wait 500\n"
      "fight\n"
      "quit\n");
  ASSERT_NE(route, nullptr);
  const auto& steps = route->Steps();
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(steps[0].kind, RouteInput::StepKind::kGo);
  EXPECT_EQ(steps[0].line, 2);
  EXPECT_EQ(steps[0].goalX, (7 * 16 + 8) * 32);
  EXPECT_EQ(steps[0].goalY, (7 * 11 + 3) * 32 - 16);
  EXPECT_EQ(steps[1].kind, RouteInput::StepKind::kWalk);
  EXPECT_EQ(steps[1].direction, RouteMove::kUp);
  EXPECT_EQ(steps[1].ms, 300);
  EXPECT_EQ(steps[2].goalX, 12 * 16 * 32 + 7 * 32 + 16);
  EXPECT_EQ(steps[2].goalY, (21 * 11 + 8) * 32 - 16);
  EXPECT_EQ(steps[3].key, static_cast<unsigned>(SDLK_d));
  EXPECT_EQ(steps[4].kind, RouteInput::StepKind::kWait);
  EXPECT_EQ(steps[5].kind, RouteInput::StepKind::kFight);
  EXPECT_EQ(steps[6].kind, RouteInput::StepKind::kQuit);
  OX_DELETE route;

  const struct {
    const char* text;
    const char* error;
  } kBad[] = {
      {"go 7 7 8\n", "line 1: expected"},
      {"wait 5\ngo 16 7 8 3\n", "line 2: the cell is outside"},
      {"go 7 7 8 0\n", "line 1: the cell is outside"},
      {"go 7 7 8.25 3\n", "line 1: the cell is outside"},
      {"go 7 7 15.5 3\n", "line 1: the cell is outside"},
      {"walk north 300\n", "line 1: the direction"},
      {"walk up 0\n", "line 1: the time"},
      {"wait 90001\n", "line 1: the time"},
      {"press nosuchkey\n", "line 1: unknown key"},
      {"fight now\n", "line 1: expected"},
      {"jump\n", "line 1: expected"},
  };
  for (const auto& bad : kBad) {
    char error[128] = "";
    RouteInput* refused = RouteInput::Parse(bad.text, error, sizeof error);
    EXPECT_EQ(refused, nullptr) << bad.text;
    EXPECT_EQ(std::string(error).rfind(bad.error, 0), 0u) << bad.text << " -> " << error;
    OX_DELETE refused;
  }
}

TEST(RouteInput, TheHeroIsLedThroughAOneTileGapAndOntoItsCellFromOffTheGrid) {
  FakeWorld world(kWalledRoom);
  world.heroX = 2 * 32 + 5;  // off the grid, in the upper half
  world.heroY = 2 * 32 - 16 + 7;
  RouteInput* route = Route("go 0 0 3 8\ngo 0 0 13 1\n");
  ASSERT_NE(route, nullptr);
  ASSERT_GE(Play(route, &world, 600), 0) << "stuck at " << world.heroX << ", " << world.heroY;
  EXPECT_FALSE(route->Failed());
  EXPECT_NEAR(world.heroX, 13 * 32, RoutePlanner::kNearPixels);
  EXPECT_NEAR(world.heroY, 1 * 32 - 16, RoutePlanner::kNearPixels);
  OX_DELETE route;
}

TEST(RouteInput, AWalledOffGoalEndsTheRouteAsFailedAfterTheStepsTimeAndTextIsReadFirst) {
  std::vector<std::string> closed = kWalledRoom;
  closed[4][11] = '#';
  FakeWorld world(closed);
  world.heroX = 2 * 32;
  world.heroY = 2 * 32 - 16;
  world.reading = true;
  RouteInput* route = Route("go 0 0 3 8\n");
  ASSERT_NE(route, nullptr);
  // While a text box is open the route presses only the sword key, again
  // and again, and walks nowhere.
  int spaceDowns = 0;
  EXPECT_EQ(Play(route, &world, 40, SDLK_SPACE, &spaceDowns), -1);
  EXPECT_EQ(spaceDowns, 10);
  EXPECT_EQ(world.heroX, 2 * 32);
  EXPECT_EQ(world.heroY, 2 * 32 - 16);
  world.reading = false;
  const int frames = Play(route, &world, 60 * 100);
  EXPECT_TRUE(route->Failed());
  EXPECT_NEAR(frames, RouteInput::kStepLimitMs * 60 / 1000, 2);
  OX_DELETE route;
}

TEST(RouteInput, WalksHoldTheirKeyForTheirTimePressesTapAndAFightSwingsUntilTheFoeIsGone) {
  FakeWorld world(kWalledRoom);
  world.heroX = 7 * 32;
  world.heroY = 8 * 32 - 16;
  RouteInput* route = Route("walk up 500\npress d\nfight\n");
  ASSERT_NE(route, nullptr);
  int upFrames = 0;
  for (int frame = 0; frame < 40; ++frame) {
    route->Advance(1.0f / 60.0f);
    route->Steer(world);
    upFrames += route->GetKeyState(SDLK_UP) ? 1 : 0;
  }
  EXPECT_EQ(upFrames, 31);            // 500 ms counted from the first frame
  EXPECT_EQ(route->StepIndex(), 2u);  // and the press done

  // A foe in the middle of the lower half: the hero goes to the nearest
  // place beside it where its blade reaches and its body does not touch
  // (left of it), faces it and swings; the fight goes on a while after the
  // foe is gone.
  world.foe = true;
  world.foeX = 7 * 32;
  world.foeY = 5 * 32;
  world.heroX = 2 * 32;
  world.heroY = 9 * 32 - 16;
  int swings = 0;
  EXPECT_EQ(Play(route, &world, 300, SDLK_SPACE, &swings), -1);
  EXPECT_GT(swings, 20);
  EXPECT_NEAR(world.heroX, world.foeX - 32, RoutePlanner::kNearPixels + 3);
  EXPECT_NEAR(world.heroY, world.foeY + 16, RoutePlanner::kNearPixels + 3);
  world.foe = false;
  EXPECT_EQ(Play(route, &world, 200), RouteInput::kFightCalmMs * 60 / 1000 - 1);
  OX_DELETE route;
}
