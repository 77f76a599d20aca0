/*
 * Tests KeyBindings from a default-built object, whose defaults these checks rely on: Sword on
 * space, Item on left Ctrl, Menu on Escape and on pad button 6. Giving an action a key or button
 * that another action holds moves the old one to that action. Each action's setting name parses
 * back to the same action. IsHeld asks an input handler (a script or a fake pad) about the
 * action's key, its pad button and the left stick.
 */
#include "game/app/keybindings.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "orvix/input/input.h"
#include "orvix/input/inputscript.h"
#include "orvix/memtrack/memtrack.h"

TEST(KeyBindings, ATakenKeyOrButtonIsSwappedNotLost) {
  KeyBindings keys;
  ASSERT_EQ(keys.Key(GameAction::Sword), static_cast<unsigned>(SDLK_SPACE));
  ASSERT_EQ(keys.Key(GameAction::Item), static_cast<unsigned>(SDLK_LCTRL));
  // Left Ctrl belongs to Item, so Sword takes it and Item is given space, the key Sword gave up.
  keys.SetKey(GameAction::Sword, SDLK_LCTRL);
  EXPECT_EQ(keys.Key(GameAction::Sword), static_cast<unsigned>(SDLK_LCTRL));
  EXPECT_EQ(keys.Key(GameAction::Item), static_cast<unsigned>(SDLK_SPACE))
      << "the item takes the sword's old key";

  // No action holds x by default, so only Chat changes and Menu keeps Escape.
  keys.SetKey(GameAction::Chat, SDLK_x);  // a free key: nothing else moves
  EXPECT_EQ(keys.Key(GameAction::Chat), static_cast<unsigned>(SDLK_x));
  EXPECT_EQ(keys.Key(GameAction::Menu), static_cast<unsigned>(SDLK_ESCAPE));

  const int swordButton = keys.Button(GameAction::Sword);
  // Menu holds button 6, which Sword gets back in the swap checked below.
  keys.SetButton(GameAction::Menu, swordButton);
  EXPECT_EQ(keys.Button(GameAction::Menu), swordButton);
  EXPECT_EQ(keys.Button(GameAction::Sword), 6) << "the sword takes Start, the menu's old button";
  // Several actions may have no button; clearing one takes nobody's.
  keys.SetButton(GameAction::Stairs, KeyBindings::kNoButton);
  // kNoButton is never swapped, so clearing Stairs and Chat leaves Sword on 6. Fullscreen, never
  // set here, has no button by default.
  keys.SetButton(GameAction::Chat, KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Stairs), KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Fullscreen), KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Sword), 6);
}

TEST(KeyBindings, EveryActionHasANameThatLeadsBackToIt) {
  for (int i = 0; i < kGameActionCount; ++i) {
    const GameAction action = static_cast<GameAction>(i);
    GameAction found = GameAction::Menu;
    // Every action, Menu included, must come back from its own name and have a non-empty caption.
    ASSERT_TRUE(KeyBindings::FromSettingName(KeyBindings::SettingName(action), &found)) << i;
    EXPECT_EQ(found, action);
    EXPECT_STRNE(KeyBindings::Caption(action), "");
  }
  GameAction unused;
  // Unknown and empty names are rejected.
  EXPECT_FALSE(KeyBindings::FromSettingName("jump", &unused));
  EXPECT_FALSE(KeyBindings::FromSettingName("", &unused));
}

TEST(KeyBindings, AnActionIsHeldThroughItsOwnKey) {
  char error[128];
  Orvix::InputScript* script = Orvix::InputScript::Parse("0 press x\n", error, sizeof error);
  ASSERT_NE(script, nullptr) << error;
  // Advance(0.0f) plays the press scheduled at time 0, so x is down before IsHeld is asked.
  script->Advance(0.0f);
  KeyBindings keys;
  // Sword is still on space here, so x does not hold it until the rebind below.
  EXPECT_FALSE(keys.IsHeld(script, GameAction::Sword));
  keys.SetKey(GameAction::Sword, SDLK_x);
  EXPECT_TRUE(keys.IsHeld(script, GameAction::Sword));
  EXPECT_FALSE(keys.IsHeld(script, GameAction::Item));
  OX_DELETE script;
}

namespace {

// A pad and nothing else: one button down and the left stick's position.
class PadOnly : public Orvix::IInputHandler {
 public:
  // A fake handler where the keyboard is always up and only pad 0 reports anything.
  PadOnly(int button, int stickX, int stickY) : m_button(button), m_stickX(stickX), m_stickY(stickY) {}
  bool Update() override { return true; }
  bool GetKeyState(unsigned) override { return false; }
  bool GetJoyState(unsigned pad, unsigned button) override {
    // A button of -1 matches no button number, which the stick-only cases rely on.
    return pad == 0 && static_cast<int>(button) == m_button;
  }
  int GetJoyAxis(unsigned pad, unsigned axis) override {
    if (pad != 0) return 0;
    // Axis 0 is the stick's x and axis 1 its y. Any other axis reads 0.
    return axis == 0 ? m_stickX : axis == 1 ? m_stickY : 0;
  }
  bool OnKeyDown(int, void*) override { return true; }

 private:
  int m_button;
  int m_stickX;
  int m_stickY;
};

}  // namespace

// The game's own pad layout (game-controller numbers) and the left stick,
// which walks once pushed past its dead middle.
TEST(KeyBindings, ThePadsButtonsAndLeftStickHoldTheirActions) {
  struct Case {
    int button;
    int stickX;
    int stickY;
    std::vector<GameAction> held;
  };
  using A = GameAction;
  // Negative y is up. At 20000 the stick walks, and on a diagonal it holds two walks, while 8000
  // on both axes stays inside the dead middle.
  const Case cases[] = {
      {0, 0, 0, {A::Sword}},           // A
      {1, 0, 0, {A::Item}},            // B
      {3, 0, 0, {A::Stairs}},          // Y
      {4, 0, 0, {A::Chat}},            // Back
      {6, 0, 0, {A::Menu}},            // Start
      {10, 0, 0, {A::NextItem}},       // right shoulder
      {11, 0, 0, {A::WalkUp}},         // d-pad
      {14, 0, 0, {A::WalkRight}},      //
      {-1, 0, -32768, {A::WalkUp}},    // the stick, all the way
      {-1, 0, 32767, {A::WalkDown}},   //
      {-1, -20000, 0, {A::WalkLeft}},  //
      {-1, 20000, -20000, {A::WalkRight, A::WalkUp}},
      {-1, 8000, -8000, {}},  // a stick resting off the middle walks nowhere
      {-1, 0, 0, {}},
  };
  const KeyBindings keys;
  for (const Case& c : cases) {
    PadOnly pad(c.button, c.stickX, c.stickY);
    for (int i = 0; i < kGameActionCount; ++i) {
      const GameAction action = static_cast<GameAction>(i);
      // Each action must be held exactly when it is listed, so a case also fails if an unlisted
      // action fires.
      const bool expected = std::find(c.held.begin(), c.held.end(), action) != c.held.end();
      EXPECT_EQ(keys.IsHeld(&pad, action), expected) << KeyBindings::Caption(action) << " with button "
                                                     << c.button << ", stick " << c.stickX << "," << c.stickY;
    }
  }
}
