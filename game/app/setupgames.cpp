#include "game/app/setupgames.h"

#include <cstdio>
#include <cstring>

namespace {

// Room for the name in a line of the list, whose box is about 38 glyphs wide.
constexpr int kShownNameChars = 12;

}  // namespace

void ListFoundGames(const std::vector<FoundGame>& found, const char* keep, SetupGames* games, char* lines,
                    size_t size, int* selected) {
  games->count = 0;
  *selected = -1;
  size_t used = 0;
  lines[0] = '\0';
  for (const FoundGame& game : found) {
    if (games->count == SetupGames::kMostShown) break;
    char* address = games->addresses[games->count];
    FormatAddress(game.address, address, sizeof games->addresses[0]);
    // The name is printable (the reply's reader made it so), so it cannot
    // start a line of its own.
    const int written =
        std::snprintf(lines + used, size - used, "%s%-*.*s %s:%u %s", games->count > 0 ? "\n" : "",
                      kShownNameChars, kShownNameChars, game.game.name[0] != '\0' ? game.game.name : "?",
                      address, game.game.port, game.game.slotFree ? "free" : "full");
    if (written < 0 || static_cast<size_t>(written) >= size - used) {
      lines[used] = '\0';  // no line cut short
      break;
    }
    used += static_cast<size_t>(written);
    if (keep != nullptr && std::strcmp(keep, address) == 0) *selected = games->count;
    ++games->count;
  }
}
