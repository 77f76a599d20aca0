// The settings file, settings.ini: one "name=value" a line, "#" starts a
// comment. Numbers are decimal; keys are SDL key codes, buttons pad button
// numbers (-1 for none):
//
//   name=Anna
//   address=192.168.1.20
//   host=0
//   scale=2
//   fullscreen=0
//   smooth=0
//   music=10
//   effects=7
//   key.sword=32
//   button.sword=0
//
// Reading never fails as a whole: a line that is damaged, unknown or out of
// range keeps that setting's value and is reported.
#pragma once

#include <cstddef>

struct GameSettings;

// Called once for each line the reader refuses: its number (from 1), the
// line as read (cut at 80 characters) and why.
using SettingsLineError = void (*)(void* context, int line, const char* text, const char* reason);

// Applies the settings of `text` (`size` bytes, need not end in a zero) to
// `settings`; returns the number of refused lines.
int ParseGameSettings(const char* text, size_t size, GameSettings* settings, SettingsLineError onError,
                      void* context);

// Writes the settings file's text into `out`; the length, or -1 when it does
// not fit.
int FormatGameSettings(const GameSettings& settings, char* out, size_t size);
