#include "game/app/keybindings.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include "orvix/input/inputscript.h"
#include "orvix/memtrack/memtrack.h"

TEST(KeyBindings, ATakenKeyOrButtonIsSwappedNotLost) {
  KeyBindings keys;
  ASSERT_EQ(keys.Key(GameAction::Sword), static_cast<unsigned>(SDLK_SPACE));
  ASSERT_EQ(keys.Key(GameAction::Item), static_cast<unsigned>(SDLK_LCTRL));
  keys.SetKey(GameAction::Sword, SDLK_LCTRL);
  EXPECT_EQ(keys.Key(GameAction::Sword), static_cast<unsigned>(SDLK_LCTRL));
  EXPECT_EQ(keys.Key(GameAction::Item), static_cast<unsigned>(SDLK_SPACE))
      << "the item takes the sword's old key";

  keys.SetKey(GameAction::Chat, SDLK_x);  // a free key: nothing else moves
  EXPECT_EQ(keys.Key(GameAction::Chat), static_cast<unsigned>(SDLK_x));
  EXPECT_EQ(keys.Key(GameAction::Menu), static_cast<unsigned>(SDLK_ESCAPE));

  const int swordButton = keys.Button(GameAction::Sword);
  keys.SetButton(GameAction::Menu, swordButton);
  EXPECT_EQ(keys.Button(GameAction::Menu), swordButton);
  EXPECT_EQ(keys.Button(GameAction::Sword), 6) << "the sword takes Start, the menu's old button";
  // Several actions may have no button; clearing one takes nobody's.
  keys.SetButton(GameAction::Stairs, KeyBindings::kNoButton);
  keys.SetButton(GameAction::Chat, KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Stairs), KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Fullscreen), KeyBindings::kNoButton);
  EXPECT_EQ(keys.Button(GameAction::Sword), 6);
}

TEST(KeyBindings, EveryActionHasANameThatLeadsBackToIt) {
  for (int i = 0; i < kGameActionCount; ++i) {
    const GameAction action = static_cast<GameAction>(i);
    GameAction found = GameAction::Menu;
    ASSERT_TRUE(KeyBindings::FromSettingName(KeyBindings::SettingName(action), &found)) << i;
    EXPECT_EQ(found, action);
    EXPECT_STRNE(KeyBindings::Caption(action), "");
  }
  GameAction unused;
  EXPECT_FALSE(KeyBindings::FromSettingName("jump", &unused));
  EXPECT_FALSE(KeyBindings::FromSettingName("", &unused));
}

TEST(KeyBindings, AnActionIsHeldThroughItsOwnKey) {
  char error[128];
  Orvix::InputScript* script = Orvix::InputScript::Parse("0 press x\n", error, sizeof error);
  ASSERT_NE(script, nullptr) << error;
  script->Advance(0.0f);
  KeyBindings keys;
  EXPECT_FALSE(keys.IsHeld(script, GameAction::Sword));
  keys.SetKey(GameAction::Sword, SDLK_x);
  EXPECT_TRUE(keys.IsHeld(script, GameAction::Sword));
  EXPECT_FALSE(keys.IsHeld(script, GameAction::Item));
  OX_DELETE script;
}
