/*
 * Turns a sound file into a MixerSample. The first twelve bytes send RIFF/WAVE files to
 * LoadWavSample and every other file that opens to LoadMp3Sample. Both decoders end in
 * ConvertToMixerSample, which runs SDL's converter once to reach the mixer's 16-bit format and
 * rate. The converted frames live in one OX_MALLOC block that the sample owns until
 * FreeMixerSample.
 */
#include "game/sound/mixersample.h"

#include <SDL/SDL.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "orvix/memtrack/memtrack.h"

namespace {

// False only when the file cannot be opened. A file under twelve bytes, or one with another
// header, just sets isWave to false, so the MP3 loader gets it and reports the failure.
bool StartsWithRiffWave(const char* path, bool& isWave, char* error, size_t errorSize) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::snprintf(error, errorSize, "cannot open %s", path);
    return false;
  }
  unsigned char head[12] = {};
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  isWave = got == sizeof head && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0;
  return true;
}

}  // namespace

bool LoadMixerSample(const char* path, const MixerFormat& format, MixerSample& sample, char* error,
                     size_t errorSize) {
  bool isWave = false;
  if (!StartsWithRiffWave(path, isWave, error, errorSize)) return false;
  return isWave ? LoadWavSample(path, format, sample, error, errorSize)
                : LoadMp3Sample(path, format, sample, error, errorSize);
}

bool ConvertToMixerSample(const uint8_t* pcm, size_t bytes, uint16_t sourceFormat, int sourceChannels,
                          int sourceRate, const MixerFormat& format, MixerSample& sample, char* error,
                          size_t errorSize) {
  SDL_AudioCVT cvt;
  if (sourceChannels < 1 || sourceChannels > 2 || sourceRate <= 0 ||
      SDL_BuildAudioCVT(&cvt, sourceFormat, static_cast<Uint8>(sourceChannels), sourceRate, AUDIO_S16SYS,
                        static_cast<Uint8>(format.channels), format.rate) < 0) {
    std::snprintf(error, errorSize, "unsupported audio format %#x, %d channels, %d Hz", sourceFormat,
                  sourceChannels, sourceRate);
    return false;
  }
  // A trailing partial frame is dropped rather than read past.
  const size_t sourceFrameBytes = static_cast<size_t>((sourceFormat & 0xFF) / 8) * sourceChannels;
  // The low byte of an SDL format is its sample width in bits, so 16-bit stereo gives 4-byte
  // frames and 1,030 bytes are cut to 1,028.
  bytes -= bytes % sourceFrameBytes;
  // SDL converts in place and may need len_mult times the input, so the check below keeps that
  // product within the int that cvt.len holds.
  const size_t multiplier = cvt.len_mult > 0 ? static_cast<size_t>(cvt.len_mult) : 1;
  if (bytes == 0 || bytes > static_cast<size_t>(INT_MAX) / multiplier) {
    std::snprintf(error, errorSize, bytes == 0 ? "no audio data" : "audio data too long");
    return false;
  }

  Uint8* buffer = static_cast<Uint8*>(OX_MALLOC(bytes * multiplier));
  // The copy is what SDL converts, since the caller's pcm is const and is freed by the caller.
  std::memcpy(buffer, pcm, bytes);
  size_t converted = bytes;
  if (cvt.needed) {
    cvt.buf = buffer;
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) < 0) {
      OX_FREE(buffer);
      std::snprintf(error, errorSize, "conversion failed: %s", SDL_GetError());
      return false;
    }
    converted = static_cast<size_t>(cvt.len_cvt);
  }

  const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(format.channels);
  const size_t frames = converted / frameBytes;
  if (frames == 0) {
    OX_FREE(buffer);
    std::snprintf(error, errorSize, "no audio data after conversion");
    return false;
  }
  // Shrinks the block from its conversion headroom to the whole frames actually kept.
  sample.data = static_cast<int16_t*>(OX_REALLOC(buffer, frames * frameBytes));
  sample.frameCount = static_cast<int>(frames);
  sample.sourceRate = sourceRate;
  sample.loopStart = 0;
  sample.loopEnd = sample.frameCount;
  return true;
}

void FreeMixerSample(MixerSample& sample) {
  OX_FREE(sample.data);
  sample = MixerSample{};
}
