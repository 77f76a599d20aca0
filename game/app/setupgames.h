// The found-games part of the set-up dialog: the games that answered on the
// local network, one line each ("Anna  192.168.1.5:3203  free"); picking
// one fills in the server's address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/net/gamefinder.h"

struct SetupGames {
  static constexpr int kMostShown = 12;
  static constexpr uint32_t kRefreshMs = 2000;
  char addresses[kMostShown][16] = {};  // dotted IPv4, in the list's order
  int count = 0;
};

// Puts the found games in `games` and their lines in `lines` ('\n' between
// them; at most kMostShown). `selected` is the line to select afterwards:
// the game whose address `keep` names, or -1.
void ListFoundGames(const std::vector<FoundGame>& found, const char* keep, SetupGames* games, char* lines,
                    size_t size, int* selected);
