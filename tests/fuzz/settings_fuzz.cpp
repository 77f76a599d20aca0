// Fuzz target: the settings file reader. Each input is a whole settings.ini;
// whatever it holds, what is read must be settings the game can use, and
// writing them out and reading that back must give the same file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "game/app/gamesettings.h"
#include "game/app/gamesettingsfile.h"

namespace {

void CheckUsable(const GameSettings& settings) {
  if (std::memchr(settings.playerName, 0, sizeof settings.playerName) == nullptr) __builtin_trap();
  if (std::memchr(settings.serverAddress, 0, sizeof settings.serverAddress) == nullptr) __builtin_trap();
  if (settings.scale < 0 || settings.scale > GameSettings::kMaxScale) __builtin_trap();
  if (settings.musicVolume < 0 || settings.musicVolume > GameSettings::kMaxVolume) __builtin_trap();
  if (settings.effectsVolume < 0 || settings.effectsVolume > GameSettings::kMaxVolume) __builtin_trap();
  // Swapping never leaves two actions on one key.
  for (int a = 0; a < kGameActionCount; ++a)
    for (int b = a + 1; b < kGameActionCount; ++b)
      if (settings.bindings.Key(static_cast<GameAction>(a)) ==
          settings.bindings.Key(static_cast<GameAction>(b)))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSettings settings;
  ParseGameSettings(reinterpret_cast<const char*>(data), size, &settings, nullptr, nullptr);
  CheckUsable(settings);
  static char first[8192];
  static char second[8192];
  const int length = FormatGameSettings(settings, first, sizeof first);
  if (length < 0) __builtin_trap();
  GameSettings reread;
  if (ParseGameSettings(first, static_cast<size_t>(length), &reread, nullptr, nullptr) != 0) __builtin_trap();
  const int again = FormatGameSettings(reread, second, sizeof second);
  if (again != length || std::memcmp(first, second, static_cast<size_t>(length)) != 0) __builtin_trap();
  return 0;
}
