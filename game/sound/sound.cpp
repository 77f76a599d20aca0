/*
 * Holds the module's state in file globals. SoundInit makes one mixer and one SDL output, and
 * SoundShutdown destroys them. The count of loaded sounds is both the next index and the bound
 * that Loaded checks. A mixer is built at the default format even when the device fails, so
 * loading and playing still work, silently.
 */
#include "game/sound/sound.h"

#include <cstdio>
#include <cstring>

#include "game/sound/mixer.h"
#include "game/sound/mixerdevice.h"
#include "orvix/core/logging.h"
#include "orvix/memtrack/memtrack.h"

namespace {

constexpr int kMixRate = 22050;

int g_soundCount = 0;
char g_soundError[512];
CMixer* g_mixer = nullptr;            // owned
CMixerDeviceSDL* g_device = nullptr;  // owned

bool Loaded(int index) { return g_mixer != nullptr && index >= 0 && index < g_soundCount; }

}  // namespace

bool SoundInit() {
  // Shutting down first lets a repeated SoundInit release the previous mixer and device.
  SoundShutdown();
  std::memset(g_soundError, 0, sizeof g_soundError);

  g_device = OX_NEW CMixerDeviceSDL;
  MixerFormat format;
  format.rate = kMixRate;
  format.channels = 2;
  char reason[256] = {};
  bool deviceOpen = g_device->Open(kMixRate, reason, sizeof reason);
  // Samples are converted to the format the device granted, not the one asked for.
  if (deviceOpen) format = g_device->Format();
  g_mixer = OX_NEW CMixer(format);
  if (!deviceOpen) {
    std::snprintf(g_soundError, sizeof g_soundError, "SoundInit: %s; the game plays without sound", reason);
    return false;
  }
  g_device->Start(g_mixer);
  return true;
}

void SoundShutdown() {
  // Closing first stops the audio thread, which would otherwise still be rendering the mixer that
  // is deleted next.
  if (g_device != nullptr) g_device->Close();
  OX_DELETE g_mixer;
  OX_DELETE g_device;
  g_mixer = nullptr;
  g_device = nullptr;
  g_soundCount = 0;
}

int LoadSound(const char* path, bool loop) {
  // A success takes index g_soundCount, and a failure leaves the count for the next file.
  if (g_mixer != nullptr && g_mixer->LoadSample(g_soundCount, path, loop)) {
    ++g_soundCount;
    return 1;
  }
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
      "LoadSound: %s", g_mixer != nullptr ? g_mixer->GetError() : "SoundInit has not run");
  std::snprintf(g_soundError, sizeof g_soundError, "FMOD error! Failed to load %s\n", path);
  return -1;
}

// The index is also the mixer channel, so playing a sound again restarts it.
bool PlaySound(int index) { return Loaded(index) && g_mixer->Play(index, index) != -1; }

void StopSound(int index) {
  if (Loaded(index)) g_mixer->Stop(index);
}

void SetSoundVolume(int index, float volume) {
  if (g_mixer != nullptr) g_mixer->SetVolume(index, volume);
}

bool SetSoundLoopPoints(int index, int start, int end) {
  if (!Loaded(index)) {
    std::snprintf(g_soundError, sizeof g_soundError, "SetSoundLoopPoints: no sound %d (%d loaded)", index,
                  g_soundCount);
    return false;
  }
  if (g_mixer->SetLoopPoints(index, start, end)) return true;
  // The %.480s keeps the message, with its prefix, within the 512-byte buffer.
  std::snprintf(g_soundError, sizeof g_soundError, "SetSoundLoopPoints: %.480s", g_mixer->GetError());
  return false;
}

char* GetSoundError() { return g_soundError; }

int GetSoundCount() { return g_soundCount; }

CMixer* GetSoundMixer() { return g_mixer; }
