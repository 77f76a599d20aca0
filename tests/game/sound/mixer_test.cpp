// The mixer rendered offline, without an audio device.
#include "game/sound/mixer.h"

#include <gtest/gtest.h>

#include "tests/common/temp_dir.h"
#include "tests/game/sound/sound_fixtures.h"

namespace {

constexpr int kRate = 22050;

// One output channel, so RenderMono's first-channel pick holds the whole mix and each rendered
// value is one frame of it.
MixerFormat Mono() {
  MixerFormat format;
  format.rate = kRate;
  format.channels = 1;
  return format;
}

// Two short bursts, at frame 0 and at frame 1000 of a 2000-frame sound.
std::string WriteTwoBursts(const std::string& name) {
  // Each burst is 40 frames at 20000, which the mix halves to 10000 at unity gain, well above the
  // 1000 threshold used with FindOnsets below; the 960 silent frames between bursts far exceed the
  // 100 quiet frames an onset needs.
  return WriteWavFixture(
      name, MakePcm(kRate, 1, 2000, [](int i) -> int16_t { return (i % 1000) < 40 ? 20000 : 0; }));
}

// The sound starts at frame 0 and is played again on the same channel at 500, so the second burst
// of the restart lands at 1500. The first play is gone by then, so nothing sounds at 1000, and the
// 2000-frame restart ends at 2500, before the 3500 rendered frames run out.
TEST(Mixer, PlayingASoundAgainRestartsItInsteadOfAddingACopy) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  ASSERT_TRUE(mixer.LoadSample(0, WriteTwoBursts("bursts.wav").c_str(), false)) << mixer.GetError();

  ASSERT_EQ(mixer.Play(0, 0), 0);
  std::vector<int16_t> signal = RenderMono(mixer, 500);
  ASSERT_EQ(mixer.Play(0, 0), 0);
  std::vector<int16_t> rest = RenderMono(mixer, 3000);
  signal.insert(signal.end(), rest.begin(), rest.end());

  // A copy would have added the first play's second burst at 1000.
  EXPECT_EQ(FindOnsets(signal, 1000, 100), (std::vector<int>{0, 500, 1500}));
  EXPECT_FALSE(mixer.IsPlaying(0));
}

// Sound a starts at 0 and b at 250, so bursts come at 0, 250, 1000 and 1250; between them lie 210
// or more quiet frames, enough for FindOnsets to count each one.
TEST(Mixer, DifferentSoundsPlayTogether) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  ASSERT_TRUE(mixer.LoadSample(0, WriteTwoBursts("a.wav").c_str(), false));
  ASSERT_TRUE(mixer.LoadSample(1, WriteTwoBursts("b.wav").c_str(), false));

  mixer.Play(0, 0);
  std::vector<int16_t> signal = RenderMono(mixer, 250);
  mixer.Play(1, 1);
  std::vector<int16_t> rest = RenderMono(mixer, 2500);
  signal.insert(signal.end(), rest.begin(), rest.end());

  EXPECT_EQ(FindOnsets(signal, 1000, 100), (std::vector<int>{0, 250, 1000, 1250}));
}

TEST(Mixer, LoopingSoundRepeatsBetweenItsLoopPoints) {
  ScopedTempDir dir;
  // Frame i holds 2 * (i + 1): at the unity gain the mix halves it, so every
  // output value names the frame it came from.
  const std::string path = WriteWavFixture(
      "ramp.wav", MakePcm(kRate, 1, 1000, [](int i) { return static_cast<int16_t>(2 * (i + 1)); }));
  // expectedStart and expectedEnd are where the mixer should really loop after its rules for an
  // end of 0, an end not above the start, and an end past the file's 1000 frames.
  struct Case {
    int start, end, expectedStart, expectedEnd;
  } cases[] = {
      {200, 600, 200, 600},  {200, 0, 200, 1000},  // an end of 0 loops to the end
      {200, 100, 200, 1000},                       // so does an end not above the start
      {0, 0, 0, 1000},       {900, 5000, 900, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.start << " to " << c.end);
    CMixer mixer(Mono());
    ASSERT_TRUE(mixer.LoadSample(3, path.c_str(), true));
    ASSERT_TRUE(mixer.SetLoopPoints(3, c.start, c.end)) << mixer.GetError();
    mixer.Play(3, 3);
    std::vector<int16_t> signal = RenderMono(mixer, 3000);
    for (int n = 0; n < 3000; ++n) {
      const int length = c.expectedEnd - c.expectedStart;
      // Before the loop end, output frame n is file frame n; after it, frames cycle through
      // [start, end). For the 200 to 600 case, n = 650 gives 200 + 50 % 400 = 250.
      const int frame = n < c.expectedEnd ? n : c.expectedStart + (n - c.expectedEnd) % length;
      if (signal[n] != frame + 1) {
        // Stops at the first wrong frame, so a broken loop reports once rather than for every
        // later frame.
        ADD_FAILURE() << "output frame " << n << " is " << signal[n] << ", expected frame " << frame;
        break;
      }
    }
    // A looping sound still plays after 3000 frames, three times the file's length.
    EXPECT_TRUE(mixer.IsPlaying(3));
  }
}

TEST(Mixer, SoundWithoutLoopEndsAndFallsSilent) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  ASSERT_TRUE(mixer.LoadSample(
      0, WriteWavFixture("s.wav", MakePcm(kRate, 1, 300, [](int) { return 6000; })).c_str(), false));
  mixer.Play(0, 0);
  std::vector<int16_t> signal = RenderMono(mixer, 600);
  // 6000 halved at unity gain is 3000 up to the last of the 300 frames, and silence from frame 300
  // on.
  EXPECT_EQ(signal[299], 3000);
  EXPECT_EQ(signal[300], 0);
  EXPECT_EQ(signal[599], 0);
  EXPECT_FALSE(mixer.IsPlaying(0));
}

// A full-scale square wave: +32767 and -32767 in alternating runs of 50.
std::string WriteFullScaleSquare(const std::string& name) {
  return WriteWavFixture(
      name, MakePcm(kRate, 1, 2000, [](int i) -> int16_t { return (i / 50) % 2 == 0 ? 32767 : -32767; }));
}

// Gain multiplies on top of the mix's halving: 32767 / 2 is 16383 at gain 1, 8192 at 0.5, and the
// full 32767 at 2.0, each within 1.
TEST(Mixer, GainScalesTheLevelWithoutWrapAround) {
  ScopedTempDir dir;
  const std::string path = WriteFullScaleSquare("square.wav");
  struct Case {
    float gain;
    int expectedPeak;
  } cases[] = {{0.5f, 8192}, {1.0f, 16383}, {2.0f, 32767}, {0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "gain " << c.gain);
    CMixer mixer(Mono());
    ASSERT_TRUE(mixer.LoadSample(0, path.c_str(), false));
    mixer.SetVolume(0, c.gain);
    mixer.Play(0, 0);
    std::vector<int16_t> signal = RenderMono(mixer, 2000);
    // The sign check is skipped at gain 0, where every output value is 0.
    EXPECT_NEAR(PeakLevel(signal), c.expectedPeak, 1);
    // The output keeps the sign of the sound everywhere.
    for (int n = 0; n < 2000 && c.gain > 0.0f; ++n)
      ASSERT_EQ(signal[n] > 0, (n / 50) % 2 == 0) << "at frame " << n;
  }
}

// Every channel plays a full-scale square at the highest gain, so the sum lies far outside the
// 16-bit range, and each frame must clamp to INT16_MAX or INT16_MIN with the sound's sign.
TEST(Mixer, ManyLoudVoicesSaturateInsteadOfWrapping) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  const std::string path = WriteFullScaleSquare("square.wav");
  for (int channel = 0; channel < CMixer::kChannelCount; ++channel) {
    ASSERT_TRUE(mixer.LoadSample(channel, path.c_str(), false));
    mixer.SetVolume(channel, CMixer::kMaxGain);
    ASSERT_EQ(mixer.Play(channel, channel), channel);
  }
  std::vector<int16_t> signal = RenderMono(mixer, 2000);
  for (int n = 0; n < 2000; ++n)
    ASSERT_EQ(signal[n], (n / 50) % 2 == 0 ? INT16_MAX : INT16_MIN) << "at frame " << n;
}

// The gain of 2.0 set before the first Play still holds after the restart, so the peak stays at
// the full 32767.
TEST(Mixer, ChannelKeepsItsVolumeAcrossRestarts) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  ASSERT_TRUE(mixer.LoadSample(5, WriteFullScaleSquare("square.wav").c_str(), false));
  mixer.SetVolume(5, 2.0f);
  mixer.Play(5, 5);
  RenderMono(mixer, 100);
  mixer.Play(5, 5);
  EXPECT_EQ(PeakLevel(RenderMono(mixer, 100)), 32767);
  EXPECT_FLOAT_EQ(mixer.GetVolume(5), 2.0f);
}

TEST(Mixer, StopSilencesOnlyItsChannel) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  const std::string path = WriteFullScaleSquare("square.wav");
  ASSERT_TRUE(mixer.LoadSample(0, path.c_str(), false));
  ASSERT_TRUE(mixer.LoadSample(1, path.c_str(), false));
  mixer.Play(0, 0);
  mixer.Play(1, 1);
  mixer.Stop(0);
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_TRUE(mixer.IsPlaying(1));
  // Only channel 1 is left, at unity gain, so the peak is 16383; with both channels still
  // sounding, their sum would reach 32767.
  EXPECT_NEAR(PeakLevel(RenderMono(mixer, 100)), 16383, 1);
}

TEST(Mixer, RefusesWhatItCannotDo) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  WriteFileText("notes.txt", "this is neither a WAV nor an MP3 file\n");
  // The file holds just the first 16 bytes of a WAV header and ends where the format chunk would
  // begin.
  WriteFileText("short.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));

  EXPECT_FALSE(mixer.LoadSample(0, "missing.wav", false));
  EXPECT_NE(std::string(mixer.GetError()).find("missing.wav"), std::string::npos) << mixer.GetError();
  EXPECT_FALSE(mixer.LoadSample(0, "notes.txt", false));
  EXPECT_FALSE(mixer.LoadSample(0, "short.wav", false));
  // After the failed loads, slot 0 is still empty.
  EXPECT_EQ(mixer.GetSample(0), nullptr);
  EXPECT_FALSE(mixer.LoadSample(CMixer::kSlotCount, "missing.wav", false));
  EXPECT_FALSE(mixer.LoadSample(-1, "missing.wav", false));

  EXPECT_EQ(mixer.Play(0, 0), -1);  // empty slot
  EXPECT_EQ(mixer.Play(CMixer::kChannelCount, 0), -1);
  // Loop points on an empty slot are refused too.
  EXPECT_FALSE(mixer.SetLoopPoints(0, 0, 0));

  ASSERT_TRUE(mixer.LoadSample(0, WriteFullScaleSquare("square.wav").c_str(), false));
  // The square has frames 0 to 1999, so a start of 2000 lies beyond the last frame.
  EXPECT_FALSE(mixer.SetLoopPoints(0, 2000, 0));  // the start lies past the last frame
  EXPECT_FALSE(mixer.SetLoopPoints(0, -1, 0));
}

// Loading over a slot while it plays stops its channel, and so does FreeSample; the render after
// that is silent.
TEST(Mixer, ReplacingAPlayingSampleSilencesItsChannel) {
  ScopedTempDir dir;
  CMixer mixer(Mono());
  const std::string path = WriteFullScaleSquare("square.wav");
  ASSERT_TRUE(mixer.LoadSample(0, path.c_str(), false));
  mixer.Play(0, 0);
  ASSERT_TRUE(mixer.LoadSample(0, path.c_str(), false));
  EXPECT_FALSE(mixer.IsPlaying(0));
  mixer.Play(0, 0);
  mixer.FreeSample(0);
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_EQ(PeakLevel(RenderMono(mixer, 100)), 0);
}

}  // namespace
