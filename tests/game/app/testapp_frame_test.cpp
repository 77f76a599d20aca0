// The application's per-frame work on a test world: keys to hero events,
// room scrolling, the exit of a cave, the HUD values and the release of ended
// entities.
#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/hero/sword.h"
#include "game/net/netconnection.h"
#include "game/render/rendprael.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/game/hero/hero_fixtures.h"
#include "tests/game/net/net_test_support.h"

namespace {

// A keyboard whose keys the test holds down.
class HeldKeys : public Orvix::IInputHandler {
 public:
  bool Update() override { return true; }
  // m_disabled, from the base, turns every key off; otherwise a key is down while it is in the
  // set.
  bool GetKeyState(unsigned key) override { return !m_disabled && keys.count(key) != 0; }
  bool GetJoyState(unsigned, unsigned) override { return false; }
  bool OnKeyDown(int, void*) override { return true; }
  std::set<unsigned> keys;
};

// An entity that ends when told and counts its own release.
class Ender : public Entity {
 public:
  // The destructor counts the release, so a test can tell when the application frees it; it
  // ignores every event.
  explicit Ender(int* released) : Entity(nullptr), m_released(released) { SetName("Ender"); }
  ~Ender() override { ++*m_released; }
  void SendEvent(int, EventParam*, EventParam*) override {}

 private:
  int* m_released;
};

class AppTest : public hero_test::WorldTest<CTestApp> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    app->renderer = renderer.get();
    app->isServer = true;
    keyboard = OX_NEW HeldKeys;
    // The application owns the handler, so TearDown shuts the input system down before WorldTest's
    // teardown, and the fixture never deletes the keyboard.
    app->SetInputHandler(keyboard);  // the application owns it
  }
  void TearDown() override {
    app->ShutdownInputSystem();
    WorldTest::TearDown();
  }
  // A local hero the application owns, at pixel position (x, y).
  Aveth* MakeLocalHero(float x, float y) {
    Aveth* hero = MakeHero(x, y);
    // The hero leaves the fixture's list of heroes and becomes the application's local hero.
    heroes.pop_back();
    app->localHero = hero;
    return hero;
  }
  // One frame as the engine runs it, without the pacing wait.
  void RunFrame(float seconds) {
    // The engine's order: time moves, then keys become hero events, then room edges are checked,
    // then the renderer's tick pass runs.
    Step(seconds);
    app->HandleInput();
    app->ScrollRooms();
    renderer->StepFrame();
  }

  // Loads the world and connects the application, as the host, to `guest`
  // over loopback; the application owns the host's connection. Null when
  // the two cannot connect.
  NetConnection* HostFor(NetConnection& guest) {
    StartTestLog();
    LoadWorld();
    NetConnection* host = OX_NEW NetConnection(NetConnection::kAccessPassword, "Host");
    app->connection = host;
    return ConnectOnLoopback(*host, guest) ? host : nullptr;
  }

  HeldKeys* keyboard = nullptr;
};

}  // namespace

TEST_F(AppTest, UpWithLeftMovesUpAndNoKeyStops) {
  LoadWorld();
  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  keyboard->keys = {SDLK_UP, SDLK_LEFT};
  RunFrame(0.02f);
  // Up wins over left; 3.5 pixels in 0.02 seconds is 175 pixels a second.
  EXPECT_EQ(hero->GetPosition(), Vec2(3840.0f, 2656.0f - 3.5f));
  EXPECT_EQ(hero->moveDirection, DIR_UP);
  const struct {
    std::set<unsigned> keys;
    int direction;
  } cases[] = {
      {{SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}, DIR_DOWN},
      {{SDLK_LEFT, SDLK_RIGHT}, DIR_RIGHT},
      {{SDLK_LEFT}, DIR_LEFT},
      {{}, DIR_NONE},
  };
  // Vertical keys win over horizontal ones, right wins over left, and no key gives DIR_NONE.
  for (const auto& testCase : cases) {
    keyboard->keys = testCase.keys;
    RunFrame(0.02f);
    EXPECT_EQ(hero->moveDirection, testCase.direction);
  }
}

TEST_F(AppTest, AHeldSpaceGivesOneAttackAndOneMessageSeven) {
  NetConnection guest(NetConnection::kAccessPassword, "Guest");
  PeerRecorder guestLog(guest);
  NetConnection* host = HostFor(guest);
  ASSERT_NE(host, nullptr);

  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  hero->beamReady = false;  // the sword alone
  keyboard->keys = {SDLK_SPACE};
  int swings = 0;
  // A swing is counted on a frame where the first sword's holdTime grew; holding space for 30
  // frames gives one.
  for (int frame = 0; frame < 30; ++frame) {
    const float holdBefore = hero->GetSword(0)->holdTime;
    RunFrame(0.02f);
    if (hero->GetSword(0)->holdTime > holdBefore) ++swings;
  }
  EXPECT_EQ(swings, 1);
  keyboard->keys = {};
  RunFrame(0.02f);
  keyboard->keys = {SDLK_SPACE};
  RunFrame(0.02f);
  EXPECT_TRUE(hero->GetSword(0)->visible) << "a new press attacks again";
  PumpFor({host, &guest}, 200);
  // One message 7, of 8 bytes, per press: the held frames send nothing more.
  ASSERT_EQ(guestLog.messages.size(), 2u);
  for (const ReceivedMessage& message : guestLog.messages) {
    EXPECT_EQ(message.type, 7u);
    EXPECT_EQ(message.payload.size(), 8u);
  }
}

TEST_F(AppTest, LeftControlUsesTheItemOncePerPressAndSendsMessageThirteen) {
  NetConnection guest(NetConnection::kAccessPassword, "Guest");
  PeerRecorder guestLog(guest);
  NetConnection* host = HostFor(guest);
  ASSERT_NE(host, nullptr);
  // Entities the renderer drops are handed to RetireEntity, so ReleaseEndedEntities can free them
  // after the tick pass.
  renderer->SetEntityDropHandler(
      [](Entity* entity, void* context) { static_cast<CTestApp*>(context)->RetireEntity(entity); },
      app.get());

  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  hero->selectedItem = Aveth::ITEM_FIRE;
  const unsigned withoutItems = renderer->GetEntityCount();
  int fires = 0;
  for (int press = 0; press < 2; ++press) {
    keyboard->keys = {SDLK_LCTRL};
    for (int frame = 0; frame < 5; ++frame) {
      RunFrame(0.02f);
      // A fire is counted only on the frame it appears, while its stateTime is still at most one
      // frame.
      if (renderer->GetEntityCount() > withoutItems && renderer->GetEntity(withoutItems)->stateTime <= 0.02f)
        ++fires;
    }
    keyboard->keys = {};
    // Waits until the item is ready again, so the second press can fire.
    for (int frame = 0; frame < 100 && !hero->itemReady; ++frame) RunFrame(0.02f);  // the fire burns out
    app->ReleaseEndedEntities();
  }
  EXPECT_EQ(fires, 2) << "one fire a press";
  EXPECT_EQ(renderer->GetEntityCount(), withoutItems);
  PumpFor({host, &guest}, 200);
  ASSERT_EQ(guestLog.messages.size(), 2u);
  for (const ReceivedMessage& message : guestLog.messages) {
    EXPECT_EQ(message.type, 13u);
    // Bytes 0 to 7 are the position, and the int32 item follows at offset 8.
    ASSERT_EQ(message.payload.size(), 12u) << "the position, then the item";
    int32_t item = 0;
    std::memcpy(&item, message.payload.data() + 8, sizeof item);
    EXPECT_EQ(item, Aveth::ITEM_FIRE);
  }
}

TEST_F(AppTest, TabActsOnTheHeroOncePerPress) {
  LoadWorld();
  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  keyboard->keys = {SDLK_TAB};
  // Tab held for five frames moves the selection only once.
  for (int frame = 0; frame < 5; ++frame) RunFrame(0.02f);
  EXPECT_EQ(hero->selectedItem, Aveth::ITEM_FIRE);
}

// D takes the stairs of the hero's room, and only where they lead into the
// world: a room without a return point (the village's among them) would
// otherwise send the hero to the walls of room (0, 0).
TEST_F(AppTest, DGoesDownOnlyWhereTheRoomsStairsLeadSomewhere) {
  const struct {
    const char* name;
    int32_t startCell;
    bool goesDown;
  } cases[] = {
      {"no return point", 0, false},
      {"a return point below the world", 500 * 256 + 20, false},
      {"a damaged, negative one", -5, false},
      {"a return point in the world", 40 * 256 + 20, true},  // last: the view follows the hero down
  };
  for (const auto& testCase : cases) {
    // startCell is row * 256 + column: 40 * 256 + 20 puts the hero at (20 * 32 + 16, 40 * 32) =
    // (656, 1280), mid-cell.
    map.Room(7, 7).startCell = testCase.startCell;
    LoadWorld();
    Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
    keyboard->keys = {SDLK_d};
    RunFrame(0.02f);
    keyboard->keys.clear();
    // Sixty more frames let the stairs finish, so the hero is back to STATE_PLAYING in each case.
    for (int frame = 0; frame < 60; ++frame) RunFrame(0.02f);
    const Vec2 expected = testCase.goesDown ? Vec2(20 * 32.0f + 16.0f, 40 * 32.0f) : Vec2(3840.0f, 2656.0f);
    EXPECT_EQ(hero->GetPosition(), expected) << testCase.name;
    EXPECT_EQ(hero->state, Aveth::STATE_PLAYING) << testCase.name;
    // Each case removes its hero from the renderer and the application before deleting it, so the
    // next case starts with no local hero.
    renderer->RemoveEntity(hero);
    renderer->SetLocalHero(nullptr);
    app->localHero = nullptr;
    OX_DELETE hero;
  }
}

TEST_F(AppTest, LeavingARoomScrollsHalfASecondAndASecondEdgeWaits) {
  LoadWorld();
  // Room (7, 7) spans pixels 3584..4095 and 2464..2815.
  Aveth* hero = MakeLocalHero(3570.0f, 2656.0f);
  keyboard->keys = {SDLK_LEFT};
  RunFrame(0.02f);
  EXPECT_TRUE(app->scrolling);
  EXPECT_EQ(app->roomX, 6);
  EXPECT_EQ(app->roomY, 7);
  EXPECT_EQ(renderer->GetViewRoomX(), 6);
  // The view starts one room's width to the side (near 1) and runs down to 0.
  EXPECT_GT(renderer->GetViewScrollX(), 0.9f);
  EXPECT_EQ(hero->GetRoom(), Vec2(6.0f, 7.0f));

  // Walking back over the edge while the scroll runs changes nothing.
  keyboard->keys = {};
  // Back in room 7 mid-scroll: the room stays 6 until the scroll ends.
  hero->SetPosition(Vec2(3600.0f, 2656.0f));
  int frames = 1;
  while (app->scrolling && frames < 100) {
    RunFrame(0.02f);
    ++frames;
    if (app->scrolling) {
      EXPECT_EQ(app->roomX, 6) << frames;
    }
  }
  // 25 frames of 0.02 seconds is half a second.
  EXPECT_NEAR(frames, 25, 1) << "two rooms a second";
  EXPECT_EQ(renderer->GetViewScrollX(), 0.0f);
  // The next frame sees the hero in room 7 and starts a new scroll back.
  RunFrame(0.02f);
  EXPECT_TRUE(app->scrolling) << "the hero now stands in room 7 again";
  EXPECT_EQ(app->roomX, 7);
}

TEST_F(AppTest, TheScrollDirectionFollowsTheEdgeCrossed) {
  LoadWorld();
  const struct {
    Vec2 at;
    int roomX, roomY;
    float scrollX, scrollY;
    int push;
  } cases[] = {
      {{4090.0f, 2656.0f}, 8, 7, -1.0f, 0.0f, DIR_RIGHT},
      {{3840.0f, 2440.0f}, 7, 6, 0.0f, 1.0f, DIR_UP},
      {{3840.0f, 2800.0f}, 7, 8, 0.0f, -1.0f, DIR_DOWN},
  };
  for (const auto& testCase : cases) {
    Aveth* hero = MakeLocalHero(testCase.at.x, testCase.at.y);
    app->roomX = 7;
    app->roomY = 7;
    app->scrolling = false;
    app->scrollX = app->scrollY = 0.0f;
    // A zero step moves nothing, so only the edge check acts.
    Step(0.0f);
    app->ScrollRooms();
    EXPECT_EQ(app->roomX, testCase.roomX) << testCase.at.x << "," << testCase.at.y;
    EXPECT_EQ(app->roomY, testCase.roomY) << testCase.at.x << "," << testCase.at.y;
    // The sign is the opposite of the move: right gives scrollX -1, down gives scrollY -1, and up
    // gives scrollY 1.
    EXPECT_EQ(app->scrollX, testCase.scrollX);
    EXPECT_EQ(app->scrollY, testCase.scrollY);
    EXPECT_EQ(hero->pushDirection, testCase.push);
    EXPECT_EQ(hero->pushDistance, 8);
    renderer->SetLocalHero(nullptr);
    renderer->RemoveEntity(hero);
    OX_DELETE hero;
    app->localHero = nullptr;
  }
}

TEST_F(AppTest, LeavingACaveDownwardsReturnsToTheStairsItWentDown) {
  // exitFlag marks room (5, 13) as a cave, so leaving through its bottom returns to the stairs
  // instead of scrolling.
  map.Room(5, 13).exitFlag = 1;
  LoadWorld();
  Aveth* hero = MakeLocalHero(2800.0f, 4920.0f);  // leaving room (5, 13) through its bottom
  hero->returnPoints.push_back(Vec2(109.0f, 102.0f));
  app->roomX = 5;
  app->roomY = 13;
  Step(0.02f);
  app->ScrollRooms();
  EXPECT_FALSE(app->scrolling);
  // Return points are in cells: (109, 102) becomes pixels (3488, 3264), which lie in room (3488 /
  // 512, 3264 / 352) = (6, 9).
  EXPECT_EQ(hero->GetPosition(), Vec2(109.0f * 32, 102.0f * 32));
  EXPECT_EQ(hero->state, Aveth::STATE_STAIRS_UP);
  EXPECT_EQ(app->roomX, 6) << "the view jumps to the stairs' room";
  EXPECT_EQ(app->roomY, 9);
  // The return point is used up.
  EXPECT_TRUE(hero->returnPoints.empty());
}

TEST_F(AppTest, TheHudDrawsCountersOfAHundredWithoutTheX) {
  LoadWorld();
  rendprael_test::WriteFont("font.bmp");
  ASSERT_TRUE(renderer->LoadFont("font.bmp"));
  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  const struct {
    int currency;
    unsigned firstGlyph;
  } cases[] = {{99, 23 /* X */}, {100, 33 /* 1 */}, {999, 41 /* 9 */}, {0, 23}};
  for (const auto& testCase : cases) {
    hero->currency = testCase.currency;
    renderer->ClearScreen();
    app->DrawOverlay();
    EXPECT_EQ(PixelAt(195 + 2, 48 + 2), Colour(rendprael_test::GlyphColour(testCase.firstGlyph)))
        << testCase.currency;
  }
  // Keys (2) are drawn below the currency, with the X.
  EXPECT_EQ(PixelAt(195 + 2, 80 + 2), Colour(rendprael_test::GlyphColour(23)));
  EXPECT_EQ(PixelAt(195 + 16 + 2, 80 + 2), Colour(rendprael_test::GlyphColour(34)));
}

TEST_F(AppTest, EndedEntitiesAreReleasedAtTheNextFrameButNeverWhatAHeroOwns) {
  LoadWorld();
  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  renderer->SetEntityDropHandler(
      [](Entity* entity, void* context) { static_cast<CTestApp*>(context)->RetireEntity(entity); },
      app.get());
  int released = 0;
  Ender* ender = OX_NEW Ender(&released);
  renderer->AddEntity(ender, false);
  ender->Dead();
  // State 0 takes the sword out of the world while its hero still holds it.
  hero->GetSword(1)->state = 0;  // a sword leaving the world stays its hero's
  renderer->StepFrame();
  // The tick pass drops the ender and the sword from the list, and the drop handler retires them.
  EXPECT_EQ(renderer->GetEntityCount(), 5u) << "the ender and the sword are out of the list";
  EXPECT_EQ(released, 0) << "not during the tick pass";
  app->ReleaseEndedEntities();
  // Only the ender is freed; the hero's sword survives the release.
  EXPECT_EQ(released, 1);
  EXPECT_NE(hero->GetSword(1), nullptr);
  hero->GetSword(1)->state = 1;
  // The sword goes back into the world so the fixture ends with the hero whole.
  renderer->AddEntity(hero->GetSword(1), false);
}

TEST_F(AppTest, TheWorldDumpHasOneLinePerEntity) {
  LoadWorld();
  Aveth* hero = MakeLocalHero(3840.0f, 2656.0f);
  hero->health = 2.5f;
  ASSERT_TRUE(app->DumpWorld("world.txt"));
  const std::string dump = ReadFileText("world.txt");
  EXPECT_NE(dump.find("uid=0 typeId=0 name=Aveth x=3840.00 y=2656.00 health=2.50 state=1 remote=0\n"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("name=Sword"), std::string::npos);
  EXPECT_NE(dump.find("name=Boomerang"), std::string::npos);
  // One line per entity: the hero, three swords and two boomerangs make six.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 6) << "the hero, its three swords and two boomerangs";
  // A path whose folder does not exist makes DumpWorld return false.
  EXPECT_FALSE(app->DumpWorld("no/such/folder/world.txt"));
}
