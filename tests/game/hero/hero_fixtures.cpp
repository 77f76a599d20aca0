/*
 * Builds the hero tests' shared fixtures. PlayFolder fills a fresh folder with symlinks to the run
 * folder's files. ClockScope installs a fake millisecond tick, and Advance moves it forward.
 * SoundScope loads one silent WAV into every game sound slot, so TakePlay can tell that a sound
 * started and then stop it.
 */
#include "tests/game/hero/hero_fixtures.h"

#include <filesystem>

#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/platform.h"
#include "tests/game/sound/sound_fixtures.h"

namespace hero_test {

namespace {

// Shared by every ClockScope and never reset, so the fake time only moves forward across tests.
uint32_t g_fakeNow = 100000;
uint32_t FakeTick() { return g_fakeNow; }

}  // namespace

PlayFolder::PlayFolder() : m_runFolder(std::filesystem::current_path().string()) {
  for (const auto& entry : std::filesystem::directory_iterator(m_runFolder)) {
    const std::string name = entry.path().filename().string();
    // Log files are not linked, so a game started in the new folder writes its own logs there
    // instead of through links into the run folder's.
    if (name == "log.txt" || name == "memory.log" || name == "memleaks.log") continue;
    std::filesystem::create_symlink(entry.path(), m_folder.File(name));
  }
}

ClockScope::ClockScope() { Orvix::SetTickSource(FakeTick); }
ClockScope::~ClockScope() { Orvix::SetTickSource(nullptr); }
void ClockScope::Advance(uint32_t milliseconds) { g_fakeNow += milliseconds; }

SoundScope::SoundScope() {
  SoundInit();
  // Two seconds at 22,050 Hz: still playing when a test looks.
  const std::string file = WriteWavFixture("silence.wav", MakePcm(22050, 1, 44100, [](int) { return 0; }));
  for (int index = 0; index < kGameSoundCount; ++index) LoadSound(file.c_str(), false);
}

SoundScope::~SoundScope() { SoundShutdown(); }

bool SoundScope::TakePlay(int index) {
  CMixer* mixer = GetSoundMixer();
  if (mixer == nullptr || !mixer->IsPlaying(index)) return false;
  StopSound(index);
  return true;
}

}  // namespace hero_test
