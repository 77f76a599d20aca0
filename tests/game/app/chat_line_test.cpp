/*
 * Checks ChatLine's key editing and ChatFloodGate's time window: a line takes keys only between
 * Open and a Return or Escape, and the gate admits a line by the millisecond time it is given.
 */
#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "game/app/chatline.h"

TEST(ChatLine, TypingEditsTheLineUpToSixtyCharactersAndReturnSendsIt) {
  ChatLine line;
  EXPECT_EQ(line.Press(SDLK_h, false), ChatLine::Outcome::kNone) << "a closed line takes no keys";
  EXPECT_EQ(line.Length(), 0);
  line.Open();
  // Of these keys, F1 and left Ctrl add nothing, and the backspace below removes the x; with shift
  // held, 1 and semicolon give ! and :, so the text becomes hi!:.
  for (unsigned key : {SDLK_h, SDLK_i, SDLK_x, SDLK_F1, SDLK_LCTRL}) line.Press(key, false);
  line.Press(SDLK_BACKSPACE, false);
  line.Press(SDLK_1, true);
  line.Press(SDLK_SEMICOLON, true);
  EXPECT_EQ(std::string(line.Text()), "hi!:");
  for (int i = 0; i < 70; ++i) line.Press(SDLK_a, true);
  EXPECT_EQ(line.Length(), ChatLine::kMaxChars);
  EXPECT_EQ(line.Press(SDLK_RETURN, false), ChatLine::Outcome::kSend);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(std::string(line.Text()).substr(0, 6), "hi!:AA");
}

TEST(ChatLine, EscapeAndAnEmptyLineCloseWithoutSending) {
  ChatLine line;
  line.Open();
  line.Press(SDLK_a, false);
  EXPECT_EQ(line.Press(SDLK_ESCAPE, false), ChatLine::Outcome::kDropped);
  EXPECT_FALSE(line.IsOpen());
  line.Open();
  EXPECT_EQ(line.Length(), 0) << "a new line starts empty";
  EXPECT_EQ(line.Press(SDLK_RETURN, false), ChatLine::Outcome::kDropped);
}

TEST(ChatFloodGate, FiveLinesInTenSecondsPassAndTheRestWaitForTheOldestToAge) {
  ChatFloodGate gate;
  for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(gate.Admit(1000 + i * 100)) << i;
  EXPECT_FALSE(gate.Admit(1500));
  EXPECT_FALSE(gate.Admit(1000 + ChatFloodGate::kWindowMs - 1));
  // A line passes exactly kWindowMs after the oldest admitted line, which was at 1000; the next
  // one, 50 ms later, still meets a full window.
  EXPECT_TRUE(gate.Admit(1000 + ChatFloodGate::kWindowMs));  // the first has aged out
  EXPECT_FALSE(gate.Admit(1000 + ChatFloodGate::kWindowMs + 50));
  gate.Reset();
  EXPECT_TRUE(gate.Admit(11100));
}
