/*
 * Tests RendererSDL on a 64-by-64 screen under SDL's dummy video driver, mostly through the
 * RendererTest fixture. Other tests cover its behaviour before Initialize and after Shutdown, and
 * its start-up when the audio or video driver fails. Further tests check the DX9 renderer, whose
 * calls only succeed, and the frame loop's exit on SDL's quit event. Images are written into a
 * temporary folder with the bitmap helpers. Each LogCapture sees only the log written after its
 * own construction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "orvix/core/orvix.h"
#include "orvix/render/rendererdx9.h"
#include "render_helpers.h"

using namespace render_test;

// The .bmp extension is matched regardless of case. A loaded image is converted to the screen's
// pixel depth.
TEST_F(RendererTest, ImagesLoadOnlyFromBmpFilesOfAnyCase) {
  WriteSolidBmp("upper.BMP", 5, 3, kGrey);
  WriteSolidBmp("lower.bmp", 2, 7, kGrey);
  Orvix::Image* upper = renderer.LoadImageA("upper.BMP");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->width, 5);
  EXPECT_EQ(upper->height, 3);
  EXPECT_EQ(upper->surface->format->BitsPerPixel, renderer.GetScreen()->format->BitsPerPixel);
  EXPECT_TRUE(log.Contains("loading BMP image: upper.BMP"));
  Orvix::Image* lower = renderer.LoadImageA("lower.bmp");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->height, 7);

  // A new LogCapture here isolates the single line this call writes.
  LogCapture png;
  EXPECT_EQ(renderer.LoadImageA("picture.png"), nullptr);
  EXPECT_EQ(png.Text(), "Unknown image type: .png\r\n");

  // A name with no dot is refused without writing anything to the log.
  LogCapture noDot;
  EXPECT_EQ(renderer.LoadImageA("nodot"), nullptr);
  EXPECT_EQ(noDot.Text(), "");

  // A missing file gives null and is not counted, so only the two loaded images remain.
  EXPECT_EQ(renderer.LoadImageA("missing.bmp"), nullptr);
  EXPECT_EQ(renderer.GetNumImages(), 2u);
}

// kMaxImages is 512. The refused 513th load leaves the count at 512.
TEST_F(RendererTest, The513thImageIsRefused) {
  WriteSolidBmp("one.bmp", 1, 1, kGrey);
  for (unsigned i = 0; i < Orvix::RendererSDL::kMaxImages; ++i) {
    ASSERT_NE(renderer.LoadImageA("one.bmp"), nullptr) << i;
  }
  EXPECT_EQ(renderer.LoadImageA("one.bmp"), nullptr);
  EXPECT_EQ(renderer.GetNumImages(), 512u);
}

TEST_F(RendererTest, DrawImageBlitsTheWholeImageOpaque) {
  // The left two columns are magenta and the right two are grey.
  WriteBmp("pattern.bmp", 4, 2, [](int x, int) { return x < 2 ? kMagenta : kGrey; });
  Orvix::Image* image = renderer.LoadImageA("pattern.bmp");
  ASSERT_NE(image, nullptr);
  renderer.DrawImage(image, 10, 20);
  EXPECT_EQ(PixelAt(10, 20), Colour(kMagenta));  // images have no colour key
  EXPECT_EQ(PixelAt(13, 21), Colour(kGrey));
  // The pixels just past the 4-by-2 image keep the black of the fresh screen.
  EXPECT_EQ(PixelAt(14, 20), Colour(kBlack));
  EXPECT_EQ(PixelAt(10, 22), Colour(kBlack));

  // A null image is ignored.
  renderer.DrawImage(nullptr, 0, 0);
  renderer.DrawImage(image, -2, 62);  // clipped by SDL at the edges
  // Drawing at x -2 puts the grey columns 2 and 3 at x 0 and 1. Both rows land on screen, at y 62
  // and 63.
  EXPECT_EQ(PixelAt(0, 62), Colour(kGrey));
  EXPECT_EQ(PixelAt(0, 63), Colour(kGrey));
}

TEST_F(RendererTest, ClearScreenPaintsBlackAndPageFlipSucceeds) {
  FillScreen(kGrey);
  EXPECT_TRUE(renderer.ClearScreen());
  EXPECT_TRUE(ScreenIs(kBlack));
  EXPECT_TRUE(renderer.PageFlip());
}

// Initialize disables mouse motion events. StepFrame must take both pushed events, so the queue is
// empty afterwards.
TEST_F(RendererTest, MouseMotionIsNeverQueuedAndStepFrameDrainsTheQueue) {
  EXPECT_EQ(SDL_EventState(SDL_MOUSEMOTION, SDL_QUERY), SDL_IGNORE);
  SDL_Event event;
  std::memset(&event, 0, sizeof event);
  event.type = SDL_USEREVENT;
  ASSERT_EQ(SDL_PushEvent(&event), 0);
  event.type = SDL_KEYDOWN;
  ASSERT_EQ(SDL_PushEvent(&event), 0);
  renderer.StepFrame();
  EXPECT_EQ(SDL_PollEvent(&event), 0);
}

TEST(RendererSDLLifecycle, OperationsOutsideInitializeAndShutdownDoNothing) {
  ScopedTempDir folder;
  LogCapture log;
  WriteSolidBmp("one.bmp", 1, 1, kGrey);
  {
    TestRenderer renderer;
    EXPECT_EQ(renderer.NewSpriteType(), nullptr);
    EXPECT_FALSE(renderer.DeleteSpriteType(nullptr));
    EXPECT_EQ(renderer.LoadImageA("one.bmp"), nullptr);
    EXPECT_EQ(renderer.LoadTilemap("one.bmp", 1, 1, 0), -1);
    EXPECT_TRUE(renderer.ClearScreen());
    EXPECT_FALSE(renderer.PageFlip());
    renderer.StepFrame();

    Orvix::VideoRes mode = {32, 32, 32};
    ASSERT_TRUE(renderer.Initialize(nullptr, &mode));
    EXPECT_NE(renderer.LoadImageA("one.bmp"), nullptr);
    EXPECT_NE(renderer.NewSpriteType(), nullptr);
    renderer.Shutdown();
    EXPECT_EQ(renderer.GetScreen(), nullptr);
    EXPECT_EQ(renderer.NewSpriteType(), nullptr);
    EXPECT_EQ(renderer.GetNumImages(), 0u);
    EXPECT_EQ(renderer.GetNumTilemaps(), 0);
  }
  EXPECT_TRUE(log.Contains("RendererSDL object destroyed"));
  EXPECT_FALSE(log.Contains("dangling"));
}

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  // The previous value is copied at once, because the pointer from getenv may not survive the
  // setenv call that follows.
  ScopedEnvironment(const char* name, const char* value) : m_name(name) {
    const char* previous = getenv(name);
    m_hadValue = previous != nullptr;
    if (m_hadValue) m_previous = previous;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (m_hadValue) {
      setenv(m_name, m_previous.c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object. The string literals used here
  // do.
  const char* m_name;
  std::string m_previous;
  bool m_hadValue = false;
};

}  // namespace

// SDL's audio start-up fails, but Initialize still returns true with a screen. It logs both the
// SDL error and the video-only start.
TEST(RendererSDLLifecycle, WithoutAudioTheWindowStillOpens) {
  LogCapture log;
  ScopedEnvironment noAudio("SDL_AUDIODRIVER", "no-such-audio-driver");
  TestRenderer renderer;
  Orvix::VideoRes mode = {16, 16, 32};
  ASSERT_TRUE(renderer.Initialize(nullptr, &mode));
  EXPECT_NE(renderer.GetScreen(), nullptr);
  EXPECT_TRUE(log.Contains("Unable to init SDL: "));
  EXPECT_TRUE(log.Contains("SDL video started without audio"));
  renderer.Shutdown();
}

TEST(RendererSDLLifecycleDeathTest, AVideoModeSdlRefusesEndsTheProcessWithStatus1) {
  // The threadsafe style re-runs the test in the child process. The environment change therefore
  // lives inside the lambda that the child executes.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto initializeWithoutVideo = [] {
    ScopedEnvironment noVideo("SDL_VIDEODRIVER", "no-such-video-driver");
    TestRenderer renderer;
    Orvix::VideoRes mode = {16, 16, 32};
    renderer.Initialize(nullptr, &mode);
  };
  // The expectation is only that Initialize ends the process with status 1 when SDL cannot set the
  // video mode. The empty pattern accepts any message.
  EXPECT_EXIT(initializeWithoutVideo(), ::testing::ExitedWithCode(1), "");
}

TEST(RendererDX9, DoesNothingAndSaysSoWhenDestroyed) {
  LogCapture log;
  {
    Orvix::RendererDX9 renderer;
    // Calls go through the IRenderer interface, so the overrides are what is being tested.
    Orvix::IRenderer& base = renderer;
    Orvix::VideoRes mode = {1, 1, 32};
    EXPECT_TRUE(base.Initialize(nullptr, &mode));
    base.StepFrame();
    EXPECT_TRUE(base.PageFlip());
    EXPECT_TRUE(base.ClearScreen());
    base.Shutdown();
  }
  // The destructor's line is the only log output from the whole lifetime.
  EXPECT_EQ(log.Text(), "RendererDX9 object destroyed\r\n");
}

namespace {

// Pushes SDL's quit event during its third frame, as closing the window does.
class QuitOnThirdFrameApp : public Orvix::COrvixApp {
 public:
  int frames = 0;

  // The quit event is pushed during frame 3. The loop must see it only after that frame ends.
  void Frame() override {
    ++frames;
    if (frames == 3) {
      SDL_Event quit;
      std::memset(&quit, 0, sizeof quit);
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    // The fallback stops the loop after 50 frames, so a broken quit path fails the test instead of
    // hanging it.
    if (frames > 50) ForceShutdown();  // the test fails rather than hangs
  }
  void DrawOverlay() override {}
  int OnGameEvent(int code, int) override { return code; }

 protected:
  bool Initialize() override {
    // CreateRenderer hands the renderer to the application. The screen size comes from
    // GetVideoRes, which the test fills from the launch context's 32-by-32.
    TestRenderer* renderer = CreateRenderer<TestRenderer>();
    return renderer->Initialize(nullptr, GetVideoRes());
  }
};

}  // namespace

TEST(RendererSDLFrameLoop, QuitEventEndsTheLoopAfterTheCurrentFrame) {
  ScopedTempDir folder;
  QuitOnThirdFrameApp app;
  Orvix::LaunchContext context;
  std::memset(&context, 0, sizeof context);
  std::strcpy(context.appName, "quit test");
  context.hInstance = &context;
  context.width = 32;
  context.height = 32;
  ASSERT_TRUE(app.Launch(&context));
  // Exactly three frames ran, so the loop stopped right after the frame that posted the quit.
  EXPECT_EQ(app.frames, 3);
  EXPECT_TRUE(app.ShutdownRequested());
  // By the time Launch returns, the application's renderer has been released.
  EXPECT_EQ(app.GetRenderer(), nullptr);
}
