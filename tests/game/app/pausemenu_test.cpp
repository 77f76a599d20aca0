/*
 * Tests PauseMenu, which takes key presses and pad buttons through OnKey and OnButton. It changes
 * the GameSettings it is given and returns a MenuCommand saying what changed. The main page leads
 * to a Controls page, where the next key or button is bound to the chosen action, and to a Sound
 * page, where volumes stay within their range.
 */
#include "game/app/pausemenu.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include "game/app/gamesettings.h"

namespace {

class PauseMenuTest : public ::testing::Test {
 protected:
  // Only the command from the last key is returned.
  MenuCommand Keys(std::initializer_list<unsigned> keys) {
    MenuCommand last = MenuCommand::None;
    for (unsigned key : keys) last = menu.OnKey(key, &settings);
    return last;
  }
  PauseMenu menu;
  GameSettings settings;
};

}  // namespace

TEST_F(PauseMenuTest, EscapeOpensNothingButClosesAndResumeCloses) {
  // Return on a closed menu does nothing and does not open it.
  EXPECT_EQ(Keys({SDLK_RETURN}), MenuCommand::None);
  EXPECT_FALSE(menu.IsOpen()) << "a closed menu takes no keys";
  menu.Open();
  Keys({SDLK_ESCAPE});
  EXPECT_FALSE(menu.IsOpen());
  menu.Open();
  // The main page starts on Resume. Controls and Sound are the next two rows, and Quit is reached
  // by wrapping up from the top.
  Keys({SDLK_RETURN});  // Resume
  EXPECT_FALSE(menu.IsOpen());
  menu.Open();
  EXPECT_EQ(Keys({SDLK_UP, SDLK_RETURN}), MenuCommand::Quit) << "up from the top wraps to Quit";
}

TEST_F(PauseMenuTest, TheControlsPageBindsTheNextKeyOrButton) {
  menu.Open();
  Keys({SDLK_DOWN, SDLK_RETURN});
  ASSERT_EQ(menu.GetPage(), PauseMenu::Page::Controls);
  // Rows on the Controls page are numbered by action, so this row's number equals Sword's.
  Keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN});  // Sword
  ASSERT_EQ(menu.GetRow(), static_cast<int>(GameAction::Sword));
  Keys({SDLK_RETURN});
  ASSERT_TRUE(menu.IsWaitingForBinding());
  // Binding goes through the same swap as SetKey.
  EXPECT_EQ(Keys({SDLK_LCTRL}), MenuCommand::BindingsChanged);
  EXPECT_EQ(settings.bindings.Key(GameAction::Sword), static_cast<unsigned>(SDLK_LCTRL));
  EXPECT_EQ(settings.bindings.Key(GameAction::Item), static_cast<unsigned>(SDLK_SPACE)) << "swapped";

  // Escape gives up waiting and changes nothing; a pad button binds the button.
  Keys({SDLK_RETURN, SDLK_ESCAPE});
  EXPECT_FALSE(menu.IsWaitingForBinding());
  EXPECT_EQ(settings.bindings.Key(GameAction::Sword), static_cast<unsigned>(SDLK_LCTRL));
  Keys({SDLK_RETURN});
  // While the menu is waiting, a pad button binds the button and leaves the key alone.
  EXPECT_EQ(menu.OnButton(7, &settings), MenuCommand::BindingsChanged);
  EXPECT_EQ(settings.bindings.Button(GameAction::Sword), 7);

  // The new sword key chooses in the menu too; Escape goes back to the main page.
  Keys({SDLK_UP, SDLK_ESCAPE});
  EXPECT_EQ(menu.GetPage(), PauseMenu::Page::Main);
}

TEST_F(PauseMenuTest, TheSoundPageSetsVolumesWithinTheirRange) {
  menu.Open();
  Keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN});
  ASSERT_EQ(menu.GetPage(), PauseMenu::Page::Sound);
  // Music starts at kMaxVolume, so Right changes nothing and returns None.
  EXPECT_EQ(Keys({SDLK_RIGHT}), MenuCommand::None) << "already at the top";
  EXPECT_EQ(Keys({SDLK_LEFT, SDLK_LEFT}), MenuCommand::SoundChanged);
  EXPECT_EQ(settings.musicVolume, GameSettings::kMaxVolume - 2);
  Keys({SDLK_DOWN});
  // Fifteen presses bring the effects volume down to 0, and further presses stop there.
  for (int i = 0; i < 15; ++i) Keys({SDLK_LEFT});
  EXPECT_EQ(settings.effectsVolume, 0);
  // The pad's walk buttons move through the page as the arrows do.
  EXPECT_EQ(menu.OnButton(settings.bindings.Button(GameAction::WalkRight), &settings),
            MenuCommand::SoundChanged);
  EXPECT_EQ(settings.effectsVolume, 1);
  // Back is the row below the effects volume and returns to the main page.
  Keys({SDLK_DOWN, SDLK_RETURN});  // Back
  EXPECT_EQ(menu.GetPage(), PauseMenu::Page::Main);
}
