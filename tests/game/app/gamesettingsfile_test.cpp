/*
 * Checks reading and writing settings.ini text. Read passes each refused line to Collect through
 * the context pointer and expects ParseGameSettings to return their count; Write formats into a
 * 4096-byte buffer. The tests cover a full round trip, damaged lines, a zero byte and a buffer
 * that is too small.
 */
#include "game/app/gamesettingsfile.h"

#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/gamesettings.h"

namespace {

struct Refusal {
  int line;
  std::string text;
  std::string reason;
};

void Collect(void* context, int line, const char* text, const char* reason) {
  static_cast<std::vector<Refusal>*>(context)->push_back({line, text, reason});
}

std::vector<Refusal> Read(const std::string& text, GameSettings* settings) {
  std::vector<Refusal> refused;
  const int count = ParseGameSettings(text.data(), text.size(), settings, Collect, &refused);
  EXPECT_EQ(count, static_cast<int>(refused.size()));
  return refused;
}

std::string Write(const GameSettings& settings) {
  char text[4096];
  const int length = FormatGameSettings(settings, text, sizeof text);
  EXPECT_GT(length, 0);
  // A failed format returns -1, which cast to size_t would be a huge length, so the string is left
  // empty instead.
  return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

}  // namespace

TEST(GameSettingsFile, WhatIsWrittenReadsBackTheSame) {
  GameSettings changed;
  // The value holds spaces and an equals sign, and it must come back whole.
  std::snprintf(changed.playerName, sizeof changed.playerName, "%s", "Anna = the Bold");
  std::snprintf(changed.serverAddress, sizeof changed.serverAddress, "%s", "192.168.100.200");
  changed.host = true;
  changed.scale = 3;
  changed.fullscreen = true;
  changed.smooth = true;
  changed.musicVolume = 0;
  changed.effectsVolume = 7;
  changed.bindings.SetKey(GameAction::Sword, SDLK_LCTRL);  // swapped with the item
  changed.bindings.SetKey(GameAction::Menu, SDLK_p);
  changed.bindings.SetButton(GameAction::NextItem, 9);
  // kNoButton, which marks an action with no pad button, must survive the round trip as well as a
  // real button does.
  changed.bindings.SetButton(GameAction::Chat, KeyBindings::kNoButton);

  GameSettings read;
  EXPECT_TRUE(Read(Write(changed), &read).empty());
  EXPECT_STREQ(read.playerName, "Anna = the Bold");
  EXPECT_STREQ(read.serverAddress, "192.168.100.200");
  EXPECT_TRUE(read.host);
  EXPECT_EQ(read.scale, 3);
  EXPECT_TRUE(read.fullscreen);
  EXPECT_TRUE(read.smooth);
  EXPECT_EQ(read.musicVolume, 0);
  EXPECT_EQ(read.effectsVolume, 7);
  for (int i = 0; i < kGameActionCount; ++i) {
    const GameAction action = static_cast<GameAction>(i);
    EXPECT_EQ(read.bindings.Key(action), changed.bindings.Key(action)) << KeyBindings::SettingName(action);
    EXPECT_EQ(read.bindings.Button(action), changed.bindings.Button(action))
        << KeyBindings::SettingName(action);
  }
  // Formatting is stable: the text written from what was read equals the first text.
  EXPECT_EQ(Write(read), Write(changed));
}

TEST(GameSettingsFile, ADamagedOrUnknownLineKeepsItsSettingAndIsNamed) {
  GameSettings settings;
  const std::vector<Refusal> refused = Read(
      "# comment\r\n"
      "  name = Ben \r\n"                   // 2: spaces and CR around are not part of it
      "music\n"                             // 3
      "music=11\n"                          // 4
      "effects=4x\n"                        // 5
      "scale=-1\n"                          // 6
      "host=yes\n"                          // 7
      "key.jump=32\n"                       // 8
      "key.sword=0\n"                       // 9
      "button.sword=32\n"                   // 10
      "address=123456789012345678901234\n"  // 11: one character too many
      "colour=blue\n"                       // 12
      "\n"
      "effects=3\n"
      "name=" +
          std::string(300, 'x') +
          "\n"          // 15
          "name=A\tB",  // 16
      &settings);
  const std::vector<std::pair<int, std::string>> expected = {
      {3, "no \"=\""},       {4, "damaged value"},    {5, "damaged value"},  {6, "damaged value"},
      {7, "damaged value"},  {8, "no such action"},   {9, "not a key code"}, {10, "not a pad button"},
      {11, "damaged value"}, {12, "unknown setting"}, {15, "line too long"}, {16, "damaged value"},
  };
  ASSERT_EQ(refused.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(refused[i].line, expected[i].first);
    EXPECT_EQ(refused[i].reason, expected[i].second) << "line " << refused[i].line;
  }
  EXPECT_EQ(refused[0].text, "music");
  EXPECT_EQ(refused[10].text.size(), 80u) << "a long line is named by its start";
  const GameSettings defaults;
  EXPECT_STREQ(settings.playerName, "Ben");
  EXPECT_STREQ(settings.serverAddress, defaults.serverAddress);
  EXPECT_EQ(settings.musicVolume, defaults.musicVolume);
  EXPECT_EQ(settings.effectsVolume, 3);
  EXPECT_EQ(settings.scale, defaults.scale);
  EXPECT_EQ(settings.host, defaults.host);
  EXPECT_EQ(settings.bindings.Key(GameAction::Sword), defaults.bindings.Key(GameAction::Sword));
}

TEST(GameSettingsFile, AZeroByteSpoilsOnlyItsLine) {
  GameSettings settings;
  // The explicit length of 17 keeps the zero byte and everything after it; built from the literal
  // alone, the string would end at A.
  const std::vector<Refusal> refused = Read(std::string("name=A\0B\nname=Zoe", 17), &settings);
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].line, 1);
  EXPECT_STREQ(settings.playerName, "Zoe");
}

TEST(GameSettingsFile, ATooSmallBufferIsRefused) {
  char text[64];
  // 64 bytes cannot hold the default settings text, so the format returns -1.
  EXPECT_EQ(FormatGameSettings(GameSettings(), text, sizeof text), -1);
}
