/*
 * Tests InputScript, which parses a text script of timed key and pad-button commands and replays
 * them as an input handler. Each line holds a time in milliseconds, then press, release or quit,
 * and for press and release a key name, letter, numeric code or padN. Times may not decrease, and
 * a malformed line is refused with its line number. Advance takes frame time in seconds, and its
 * first call puts the clock at 0. The last test installs a script on a COrvixApp and checks that
 * its quit command stops the launch loop after one frame.
 */
#include <SDL/SDL_keysym.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "orvix/core/orvix.h"
#include "orvix/input/inputscript.h"
#include "orvix/memtrack/memtrack.h"
#include "tests/common/temp_dir.h"

namespace {

using Orvix::InputScript;

// Scripts from Parse are freed with OX_DELETE, so the unique_ptr uses this deleter instead of
// plain delete.
struct ScriptDeleter {
  void operator()(InputScript* script) const { OX_DELETE script; }
};
using ScriptPtr = std::unique_ptr<InputScript, ScriptDeleter>;

// The zeroed buffer means the failure message printed next to EXPECT_NE is empty text if Parse
// writes nothing into it.
ScriptPtr ParseOrFail(const char* text) {
  char error[256] = {};
  ScriptPtr script(InputScript::Parse(text, error, sizeof error));
  EXPECT_NE(script, nullptr) << error;
  return script;
}

}  // namespace

TEST(InputScript, KeysGoDownAndUpAtTheirGameTime) {
  ScriptPtr script = ParseOrFail(
      "# walk up, then right\n"
      "0 press up\n"
      "100 release up\n"
      "100 press 275   # right by its SDL code\n"
      "250 release right\n");
  ASSERT_NE(script, nullptr);
  EXPECT_FALSE(script->GetKeyState(SDLK_UP)) << "nothing is down before the first frame";

  script->Advance(5.0f);  // the first frame is time 0 whatever its frame time
  EXPECT_TRUE(script->GetKeyState(SDLK_UP));
  EXPECT_EQ(script->GetClockMs(), 0.0);
  // 0.06 s brings the clock to 60 ms, still before the release at 100 ms.
  script->Advance(0.06f);
  EXPECT_TRUE(script->GetKeyState(SDLK_UP));
  script->Advance(0.05f);  // 110 ms
  EXPECT_FALSE(script->GetKeyState(SDLK_UP));
  // At 110 ms both commands at 100 ms have run: up is released and code 275, right, is pressed.
  EXPECT_TRUE(script->GetKeyState(SDLK_RIGHT));
  EXPECT_FALSE(script->IsFinished());
  script->Advance(0.15f);  // 260 ms
  EXPECT_FALSE(script->GetKeyState(SDLK_RIGHT));
  // IsFinished turns true only once the last command, at 250 ms, has run.
  EXPECT_TRUE(script->IsFinished());
}

TEST(InputScript, APressAndReleaseInOneFrameAreSeenForOneFrame) {
  ScriptPtr script = ParseOrFail("10 press space\n20 release space\n30 press d\n");
  ASSERT_NE(script, nullptr);
  script->Advance(0.0f);
  // The commands at 10, 20 and 30 ms are all due now; the release is held back one frame so the
  // press is seen, and the press at 30 ms waits behind it.
  script->Advance(0.5f);  // everything is due at once
  EXPECT_TRUE(script->GetKeyState(SDLK_SPACE));
  EXPECT_FALSE(script->GetKeyState(SDLK_d)) << "commands after a deferred release wait with it";
  script->Advance(0.016f);
  EXPECT_FALSE(script->GetKeyState(SDLK_SPACE));
  EXPECT_TRUE(script->GetKeyState(SDLK_d));
}

TEST(InputScript, KeyNamesLettersAndCodes) {
  const struct {
    const char* key;
    unsigned code;
  } cases[] = {
      {"up", SDLK_UP},   {"DOWN", SDLK_DOWN},   {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},
      {"tab", SDLK_TAB}, {"lctrl", SDLK_LCTRL}, {"D", SDLK_d},         {"x", SDLK_x},
      {"9", 9},          {"511", 511},          {"space", SDLK_SPACE},
  };
  // Names are case-insensitive, a single letter maps to its lowercase SDL key, and a number is
  // taken as the key code itself, up to 511 here.
  for (const auto& testCase : cases) {
    const std::string text = std::string("0 press ") + testCase.key + "\n";
    ScriptPtr script = ParseOrFail(text.c_str());
    ASSERT_NE(script, nullptr) << testCase.key;
    script->Advance(0.0f);
    EXPECT_TRUE(script->GetKeyState(testCase.code)) << testCase.key;
    // GetEntireKeyState gives the same state as an array indexed by key code, with 1 for a key
    // that is down.
    EXPECT_EQ(script->GetEntireKeyState()[testCase.code], 1) << testCase.key;
  }
}

// The first pad's buttons are apart from the keys: pad6 is button 6, not a
// key code.
TEST(InputScript, PadButtonsGoDownAndUpOnTheFirstPad) {
  // Pad names are case-insensitive as well; 31 is the highest button accepted, since pad32 is
  // refused further down.
  ScriptPtr script = ParseOrFail("0 press pad6\n0 press PAD31\n100 release pad6\n");
  ASSERT_NE(script, nullptr);
  script->Advance(0.0f);
  EXPECT_TRUE(script->GetJoyState(0, 6));
  EXPECT_TRUE(script->GetJoyState(0, 31));
  EXPECT_FALSE(script->GetJoyState(0, 0));
  EXPECT_FALSE(script->GetJoyState(1, 6)) << "only the first pad plays";
  // kPadButtonCount is one past the last button, so it reads as up.
  EXPECT_FALSE(script->GetJoyState(0, InputScript::kPadButtonCount));
  for (unsigned key = 0; key < InputScript::kKeyCount; ++key) EXPECT_FALSE(script->GetKeyState(key)) << key;
  // Disabling input hides the pad buttons without changing them; after re-enabling, the next
  // Advance applies the release at 100 ms.
  script->DisableInput(true);
  EXPECT_FALSE(script->GetJoyState(0, 6));
  script->DisableInput(false);
  script->Advance(0.2f);
  EXPECT_FALSE(script->GetJoyState(0, 6));
  EXPECT_TRUE(script->GetJoyState(0, 31));
}

TEST(InputScript, DisabledInputHidesTheKeys) {
  ScriptPtr script = ParseOrFail("0 press up\n");
  ASSERT_NE(script, nullptr);
  script->Advance(0.0f);
  script->DisableInput(true);
  EXPECT_FALSE(script->GetKeyState(SDLK_UP));
  script->DisableInput(false);
  EXPECT_TRUE(script->GetKeyState(SDLK_UP));
  // Codes at or past kKeyCount, including the largest unsigned value, read as up.
  EXPECT_FALSE(script->GetKeyState(InputScript::kKeyCount));
  EXPECT_FALSE(script->GetKeyState(0xFFFFFFFFu));
}

TEST(InputScript, MalformedLinesAreRefusedWithTheirLineNumber) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0 press\n", "line 1:"},
      {"# c\n\nabc press up\n", "line 3: the time"},
      {"-5 press up\n", "line 1: the time"},
      {"100 press up\n50 release up\n", "line 2: the time is earlier"},
      {"0 hold up\n", "line 1: expected"},
      {"0 press banana\n", "line 1: unknown key"},
      {"0 press 512\n", "line 1: unknown key"},
      {"0 press pad32\n", "line 1: unknown key"},
      {"0 press pad-1\n", "line 1: unknown key"},
      {"0 press pad6x\n", "line 1: unknown key"},
      {"0 press up now\n", "line 1: expected"},
      {"0 quit now\n", "line 1: expected"},
      {"99999999999 press up\n", "line 1: the time"},
  };
  for (const auto& testCase : cases) {
    char error[256] = {};
    InputScript* script = InputScript::Parse(testCase.text, error, sizeof error);
    EXPECT_EQ(script, nullptr) << testCase.text;
    OX_DELETE script;
    // rfind with position 0 checks that the message starts with the expected text.
    EXPECT_EQ(std::string(error).rfind(testCase.expected, 0), 0u) << testCase.text << " gave: " << error;
  }
}

TEST(InputScript, LongLinesAreRefused) {
  // The comment pushes the line past the parser's length limit; text inside a comment still counts
  // toward it.
  const std::string text = "0 press up #" + std::string(300, 'x') + "\n";
  char error[256] = {};
  EXPECT_EQ(InputScript::Parse(text.c_str(), error, sizeof error), nullptr);
  EXPECT_NE(std::string(error).find("longer than"), std::string::npos) << error;
}

TEST(InputScript, LoadsAFileWithWindowsLineEnds) {
  ScopedTempDir dir;
  // Binary mode keeps the \r\n line ends, so they reach the parser unchanged.
  FILE* file = std::fopen("walk.txt", "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("0 press left\r\n40 release left\r\n", file);
  std::fclose(file);
  char error[256] = {};
  ScriptPtr script(InputScript::Load("walk.txt", error, sizeof error));
  ASSERT_NE(script, nullptr) << error;
  script->Advance(0.0f);
  EXPECT_TRUE(script->GetKeyState(SDLK_LEFT));
  // Advancing past the release at 40 ms shows that the trailing \r did not spoil the time or the
  // key name.
  script->Advance(0.05f);
  EXPECT_FALSE(script->GetKeyState(SDLK_LEFT));

  // A file that cannot be opened fails with an error that names its path.
  EXPECT_EQ(InputScript::Load("missing.txt", error, sizeof error), nullptr);
  EXPECT_NE(std::string(error).find("missing.txt"), std::string::npos) << error;
}

TEST(InputScript, AnEmptyScriptIsFinishedAndPressesNothing) {
  ScriptPtr script = ParseOrFail("# nothing\n\n");
  ASSERT_NE(script, nullptr);
  script->Advance(0.0f);
  EXPECT_TRUE(script->IsFinished());
  EXPECT_FALSE(script->GetKeyState(SDLK_UP));
}

namespace {

// Counts its frames and the frames in which Up was down.
class ScriptedApp : public Orvix::COrvixApp {
 public:
  int frames = 0;
  int framesWithUp = 0;
  // Runs once per loop iteration and reads keys through the installed input handler.
  void Frame() override {
    ++frames;
    if (GetInputHandler()->GetKeyState(SDLK_UP)) ++framesWithUp;
    if (frames > 1000) ForceShutdown();  // a safety net; the script ends the run
  }
  void DrawOverlay() override {}
  int OnGameEvent(int code, int) override { return code; }
};

}  // namespace

TEST(InputScript, QuitEndsTheApplicationsLoop) {
  ScopedTempDir dir;
  ScriptedApp app;
  // release hands the script to the app; both commands are due at time 0, so the first frame sees
  // Up down and the quit ends the loop after that frame.
  app.SetInputHandler(ParseOrFail("0 press up\n0 quit\n").release());
  Orvix::LaunchContext context;
  // The context is zeroed, and hInstance points at the context only to make it non-null.
  std::memset(&context, 0, sizeof context);
  context.hInstance = &context;
  ASSERT_TRUE(app.Launch(&context));
  EXPECT_EQ(app.frames, 1);
  EXPECT_EQ(app.framesWithUp, 1);
}
