/*
 * Builds test sounds and measures what the mixer renders from them. MakePcm fills every channel of
 * a frame from one function, and RenderMono renders offline but keeps only the first output
 * channel. FindOnsets marks where sound begins after a quiet stretch, and PeakLevel gives the
 * largest absolute value.
 */
#include "tests/game/sound/sound_fixtures.h"

#include <cstdlib>

Pcm16 MakePcm(int rate, int channels, int frames, const std::function<int16_t(int)>& value) {
  Pcm16 pcm;
  pcm.rate = rate;
  pcm.channels = channels;
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(value(i));
  return pcm;
}

std::string WriteWavFixture(const std::string& name, const Pcm16& pcm) {
  WriteWav(name, pcm);
  return name;
}

std::vector<int16_t> RenderMono(CMixer& mixer, int frames) {
  const int width = mixer.Format().channels;
  std::vector<int16_t> mixed(static_cast<size_t>(frames) * width);
  mixer.Render(mixed.data(), frames);
  std::vector<int16_t> mono;
  for (int i = 0; i < frames; ++i) mono.push_back(mixed[static_cast<size_t>(i) * width]);
  return mono;
}

std::vector<int> FindOnsets(const std::vector<int16_t>& signal, int threshold, int quietFrames) {
  std::vector<int> onsets;
  int quiet = quietFrames;  // the start counts as after a silence
  for (size_t i = 0; i < signal.size(); ++i) {
    if (std::abs(signal[i]) < threshold) {
      ++quiet;
      continue;
    }
    // With threshold 1000 and 100 quiet frames, a burst over frames 0 to 39 followed by silence
    // reaches frame 1000 with quiet at 960, so it counts as an onset. A loud frame right after
    // another loud one resets quiet and adds nothing.
    if (quiet >= quietFrames) onsets.push_back(static_cast<int>(i));
    quiet = 0;
  }
  return onsets;
}

int PeakLevel(const std::vector<int16_t>& signal) {
  int peak = 0;
  // Widening to int before abs lets -32768 give 32768 without overflowing int16_t.
  for (int16_t value : signal) peak = std::max(peak, std::abs(static_cast<int>(value)));
  return peak;
}
