/*
 * Mixes the samples on up to kChannelCount channels into one interleaved 16-bit buffer, with a
 * fixed-point gain per channel and optional loop points. The control calls change channel and slot
 * state only between Lock and Unlock, and Render is called by the output with the guard already
 * held, so neither side sees the other's change half done. Channels point into m_slots. Before a
 * slot is replaced or freed, every channel playing it is stopped, so Render does not read freed
 * data. Render adds each block into 32-bit sums, then saturates them to 16 bits.
 */
#include "game/sound/mixer.h"

#include <cstdio>

namespace {

// Frames mixed per pass: the sum of one block stays on the stack.
constexpr int kBlockFrames = 256;
// Render's stack sum holds this many values per frame, which is why the constructor clamps the
// format's channel count to it.
constexpr int kMaxOutputChannels = 2;

// Clips instead of wrapping: 40000 becomes 32767 and -40000 becomes -32768.
int16_t Saturate(int32_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

}  // namespace

CMixer::CMixer(const MixerFormat& format) : m_format(format) {
  // A frame then never holds more values than Render's sum can take; a count of 0 becomes mono.
  if (m_format.channels < 1) m_format.channels = 1;
  if (m_format.channels > kMaxOutputChannels) m_format.channels = kMaxOutputChannels;
}

CMixer::~CMixer() {
  // Channels only borrow from slots, so freeing the slots releases the samples the mixer holds.
  for (MixerSample& sample : m_slots) FreeMixerSample(sample);
}

bool CMixer::ValidSlot(int slot, const char* operation) {
  if (slot >= 0 && slot < kSlotCount) return true;
  // Slots here count from 0: slot 64 fails with "no sample slot 64 (0 to 63)".
  std::snprintf(m_error, sizeof m_error, "%s: no sample slot %d (0 to %d)", operation, slot, kSlotCount - 1);
  return false;
}

bool CMixer::LoadSample(int slot, const char* path, bool loop) {
  if (!ValidSlot(slot, "LoadSample")) return false;
  // Decoding runs outside the guard so that the output never waits for it.
  MixerSample loaded;
  if (!LoadMixerSample(path, m_format, loaded, m_error, sizeof m_error)) return false;
  loaded.looping = loop;

  // The old sample is swapped out under the guard and freed after Unlock, so the output waits only
  // for the swap.
  MixerSample replaced;
  Lock();
  // Channels playing the old sample are stopped first, or they would keep pointing at data freed
  // below.
  StopChannelsPlaying(&m_slots[slot]);
  replaced = m_slots[slot];
  m_slots[slot] = loaded;
  Unlock();
  FreeMixerSample(replaced);
  return true;
}

void CMixer::FreeSample(int slot) {
  // Unlike LoadSample, an invalid slot is ignored without setting the error text.
  if (slot < 0 || slot >= kSlotCount) return;
  MixerSample freed;
  Lock();
  StopChannelsPlaying(&m_slots[slot]);
  freed = m_slots[slot];
  m_slots[slot] = MixerSample{};
  Unlock();
  FreeMixerSample(freed);
}

bool CMixer::SetLoopPoints(int slot, int start, int end) {
  if (!ValidSlot(slot, "SetLoopPoints")) return false;
  MixerSample& sample = m_slots[slot];
  if (sample.data == nullptr) {
    std::snprintf(m_error, sizeof m_error, "SetLoopPoints: slot %d holds no sample", slot);
    return false;
  }
  // Loop points count frames of the file; the sample may have been resampled.
  auto toMixerFrames = [&](int fileFrame) {
    // Example: a 22050 Hz file in a 44100 Hz mixer maps frame 1000 to 2000; the 64-bit product
    // keeps fileFrame * rate from overflowing int.
    return static_cast<int>(static_cast<int64_t>(fileFrame) * m_format.rate / sample.sourceRate);
  };
  // A negative start becomes -1 and is refused by the check below.
  int loopStart = start < 0 ? -1 : toMixerFrames(start);
  if (loopStart < 0 || loopStart >= sample.frameCount) {
    std::snprintf(m_error, sizeof m_error, "SetLoopPoints: start %d lies outside slot %d's %d frames", start,
                  slot, sample.frameCount);
    return false;
  }
  // Start 0 and end 0 loop the whole sample; an end past the sample is clamped to frameCount
  // rather than refused.
  int loopEnd = end <= start ? sample.frameCount : toMixerFrames(end);
  if (loopEnd > sample.frameCount || loopEnd <= loopStart) loopEnd = sample.frameCount;

  // Both fields are set under one guard, so Render never pairs a new start with an old end.
  Lock();
  sample.loopStart = loopStart;
  sample.loopEnd = loopEnd;
  Unlock();
  return true;
}

const MixerSample* CMixer::GetSample(int slot) const {
  if (slot < 0 || slot >= kSlotCount || m_slots[slot].data == nullptr) return nullptr;
  return &m_slots[slot];
}

int CMixer::Play(int channel, int slot) {
  if (channel < 0 || channel >= kChannelCount) {
    std::snprintf(m_error, sizeof m_error, "Play: no channel %d (0 to %d)", channel, kChannelCount - 1);
    return -1;
  }
  if (!ValidSlot(slot, "Play")) return -1;
  if (m_slots[slot].data == nullptr) {
    std::snprintf(m_error, sizeof m_error, "Play: slot %d holds no sample", slot);
    return -1;
  }
  Lock();
  // The channel's gain is left as it is, so a volume set earlier applies to the new sound.
  m_channels[channel].sample = &m_slots[slot];
  m_channels[channel].position = 0;
  Unlock();
  return channel;
}

void CMixer::Stop(int channel) {
  if (channel < 0 || channel >= kChannelCount) return;
  Lock();
  // Clearing the pointer is all that stopping takes; only the next Play resets the position.
  m_channels[channel].sample = nullptr;
  Unlock();
}

void CMixer::SetVolume(int channel, float gain) {
  if (channel < 0 || channel >= kChannelCount) return;
  if (!(gain > 0.0f)) gain = 0.0f;  // also catches NaN
  if (gain > kMaxGain) gain = kMaxGain;
  // Example: a gain of 1.0 gives 8192 (kUnityGain, half of 1 << 14 for the headroom), and 4.0
  // gives 32768; the added 0.5 rounds to the nearest step.
  int fixedGain = static_cast<int>(gain * kUnityGain + 0.5f);
  Lock();
  m_channels[channel].gain = fixedGain;
  Unlock();
}

float CMixer::GetVolume(int channel) const {
  if (channel < 0 || channel >= kChannelCount) return 0.0f;
  Lock();
  const int gain = m_channels[channel].gain;
  Unlock();
  // Dividing by kUnityGain undoes the headroom, so a volume set to 1.0 reads back as 1.0, rounded
  // to steps of 1/8192.
  return static_cast<float>(gain) / kUnityGain;
}

bool CMixer::IsPlaying(int channel) const {
  if (channel < 0 || channel >= kChannelCount) return false;
  // The output ends a sound on its own thread.
  Lock();
  const bool playing = m_channels[channel].sample != nullptr;
  Unlock();
  return playing;
}

void CMixer::StopChannelsPlaying(const MixerSample* sample) {
  // Compares addresses, so only channels playing that very slot stop; callers hold the guard.
  for (Channel& channel : m_channels)
    if (channel.sample == sample) channel.sample = nullptr;
}

void CMixer::MixChannel(Channel& channel, int32_t* sum, int frames) {
  const MixerSample& sample = *channel.sample;
  const int width = m_format.channels;
  while (frames > 0) {
    // A looping sample wraps from loopEnd back to loopStart. A one-shot sample ends at frameCount
    // and clears its channel on the output's thread, which IsPlaying then sees.
    const int end = sample.looping ? sample.loopEnd : sample.frameCount;
    if (channel.position >= end) {
      if (!sample.looping) {
        channel.sample = nullptr;
        return;
      }
      channel.position = sample.loopStart;
    }
    // run is the number of frames left before the end or the wrap. Example: position 250, end 300,
    // 256 frames asked: 50 frames, a wrap, then 206 more.
    const int run = end - channel.position < frames ? end - channel.position : frames;
    const int16_t* source = sample.data + static_cast<size_t>(channel.position) * width;
    const int values = run * width;
    // Example: a sample value of 20000 at unity gain 8192 gives 20000 * 8192 >> 14 = 10000; at the
    // largest gain, 32768, it gives 40000, which Saturate clips.
    for (int i = 0; i < values; ++i) sum[i] += (source[i] * channel.gain) >> kGainShift;
    sum += values;
    frames -= run;
    channel.position += run;
  }
}

void CMixer::Render(int16_t* out, int frames) {
  const int width = m_format.channels;
  // 256 frames of 2 int32 values each is 2 KiB on the stack, whatever length the caller asks for.
  int32_t sum[kBlockFrames * kMaxOutputChannels];
  while (frames > 0) {
    const int block = frames < kBlockFrames ? frames : kBlockFrames;
    const int values = block * width;
    // The sum is cleared for each block because MixChannel only adds to it, and a channel that
    // ends early adds nothing to the rest of the block.
    for (int i = 0; i < values; ++i) sum[i] = 0;
    // A silenced channel still advances, so that it keeps its place in time.
    for (Channel& channel : m_channels)
      if (channel.sample != nullptr) MixChannel(channel, sum, block);
    // Saturating only the full sum lets channels cancel above full scale before anything is
    // clipped.
    for (int i = 0; i < values; ++i) out[i] = Saturate(sum[i]);
    out += values;
    frames -= block;
  }
}
