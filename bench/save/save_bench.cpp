// The save's size and the time one save takes.
//
// Two quests are saved: a typical evening's (a hero with four staircases to
// climb back up, 24 doors opened, 20 quest objects done and 40 rooms seen)
// and the largest the format allows (16 staircases, every door of the
// world's 608 rooms opened, 1,024 quest objects done, all 480 rooms of the
// quest's grid seen). For each: the
// bytes of the file; the median wall time of one save as the game takes it
// (the text, the backup's link, the write to a temporary file flushed to the
// disk and renamed) and of the text alone; and of one load (read, every
// check). The save's time is also given as a share of one frame at 60
// frames a second, the budget of the frame in which the game saves.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/wall_clock.h"
#include "game/render/rendprael_room.h"
#include "game/save/saveslots.h"
#include "game/world/questbook.h"
#include "tests/game/save/save_fixtures.h"

namespace {

constexpr int kRepeats = 41;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMostQuestObjects = 1024;  // as the save format allows

class OpenWorld : public SaveWorld {
 public:
  int MapDoorState(int, int, int) const override { return DOOR_LOCKED; }
  bool TileStandable(int, int) const override { return true; }
  size_t QuestObjectCount() const override { return kMostQuestObjects; }
};

// The tests' sample quest with its lists grown to the sizes asked for.
SaveGame Quest(int returnPoints, int doors, int objectsDone, int roomsSeen) {
  SaveGame game = save_test::SampleGame();
  game.returnPoints.clear();
  game.openedDoors.clear();
  game.objectsDone.clear();
  game.roomsSeen.clear();
  for (int i = 0; i < returnPoints; ++i) game.returnPoints.push_back({100 + i, 200 + i});
  for (int i = 0; i < doors; ++i) game.openedDoors.push_back({i / 4 % 16, i / 64, i % 4 + 1});
  for (int i = 0; i < objectsDone; ++i) game.objectsDone.push_back(i);
  for (int i = 0; i < roomsSeen; ++i)
    game.roomsSeen.push_back({i % QuestBook::kRoomsX, i / QuestBook::kRoomsX});
  return game;
}

// The median of `kRepeats` timings of `step`, in seconds.
template <typename Step>
double Median(Step step) {
  std::vector<double> times;
  for (int i = 0; i < kRepeats; ++i) {
    const double start = prael_bench::WallSeconds();
    step();
    times.push_back(prael_bench::WallSeconds() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Measure(const char* what, const SaveGame& game, const char* folder) {
  const std::string text = WriteSaveText(game);
  bool written = true;
  const double save = Median([&] { written = WriteSlot(folder, 1, game) && written; });
  size_t textBytes = 0;
  const double textOnly = Median([&] { textBytes += WriteSaveText(game).size(); });
  const OpenWorld world;
  char message[320];
  SaveGame loaded;
  const double load = Median([&] { LoadSlot(folder, 1, world, false, &loaded, message, sizeof message); });
  if (!written || !(loaded == game)) std::printf("%s: the save did not round-trip\n", what);
  std::printf("save size, %s: %zu bytes\n", what, text.size());
  std::printf("one save to the disk, %s: %.3f ms\n", what, save * 1e3);
  std::printf("one save's text alone, %s: %.4f ms\n", what, textOnly * 1e3);
  std::printf("one load with its checks, %s: %.4f ms\n", what, load * 1e3);
  std::printf("one save / one frame (16.7 ms), %s: ratio %.3f\n", what, save / kFrameSeconds);
}

}  // namespace

int main() {
  char pattern[] = "/tmp/prael-bench-save-XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return 1;
  std::filesystem::current_path(folder);  // the log goes there too
  Measure("a typical quest", Quest(4, 24, 20, 40), folder);
  Measure("the largest quest",
          Quest(16, 16 * 38 * 4, kMostQuestObjects, QuestBook::kRoomsX * QuestBook::kRoomsY), folder);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(folder);
  return 0;
}
