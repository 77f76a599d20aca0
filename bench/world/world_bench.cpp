// How the world's per-frame cost grows with its size.
//
// The shipped world, headless, the server's hero in the lake room (9, 8) and
// N monsters of every kind spread over the 3 x 3 rooms around it (a larger
// world keeps more of them alive at once). For 10 seconds of game time the
// bench runs the tick pass alone, then whole frames (tick pass, drawing and
// the flip, as a window would show them), first with 50 monsters and then
// with 200. Printed: the CPU time of each per frame, and 200 against 50 as a
// ratio: a world whose per-frame walks are linear costs about 4 times as
// much (target: at most 5), one that walks its list by index from the head
// for every entity about 16.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <string>

#include "bench/common/headless_game.h"
#include "bench/common/play_folder.h"
#include "bench/common/tick_bench_app.h"
#include "game/app/frameclock.h"
#include "game/app/testapp.h"
#include "game/hero/aveth.h"
#include "game/net/netconnection.h"
#include "game/render/rendprael.h"
#include "game/world/entitytypes.h"
#include "orvix/core/logging.h"
#include "orvix/memtrack/memtrack.h"

namespace {

constexpr int kFrames = 10 * 60;
constexpr int kHeroRoomX = 9;
constexpr int kHeroRoomY = 8;

using prael_bench::BenchApp;
using prael_bench::kMonsterKinds;
using prael_bench::ThreadCpuSeconds;

struct Figures {
  double tickMicros = 0.0;
  double frameMicros = 0.0;
  double entities = 0.0;
};

// A world of `monsters` monsters around the hero; the mean CPU time of the
// tick pass and of a whole frame over kFrames frames each.
Figures Measure(int monsters) {
  Figures figures;
  BenchApp app;
  PraelRenderer world;
  Orvix::VideoRes mode = {512, 512, 32};
  if (!world.Initialize(nullptr, &mode) || !world.LoadMap(PRAEL_RUN_DIR "/overworld1.wmap")) {
    std::fprintf(stderr, "world_bench: cannot open the world in %s\n", PRAEL_RUN_DIR);
    std::exit(1);
  }
  app.renderer = &world;
  app.isServer = true;
  app.connection = OX_NEW NetConnection(NetConnection::kAccessPassword, "Bench");
  app.connection->PlayAlone();
  Aveth* hero = OX_NEW Aveth("Bench", nullptr, app.connection);
  hero->damageFactor = 0.0f;
  world.AddEntity(hero, false);
  app.localHero = hero;
  world.SetLocalHero(hero);
  EventParam column(kHeroRoomX * 16 + 8);
  EventParam row(kHeroRoomY * 11 + 2);
  hero->SendEvent(Aveth::EV_PLACE, &column, &row);
  world.SetView(kHeroRoomX, kHeroRoomY, 0.0f, 0.0f);

  for (int i = 0; i < monsters; ++i) {
    const int roomX = kHeroRoomX - 1 + i % 3;
    const int roomY = kHeroRoomY - 1 + (i / 3) % 3;
    Vec2 tile;
    if (!app.PickFreeTile(&tile, roomX, roomY)) continue;
    app.Spawn(kMonsterKinds[i % std::size(kMonsterKinds)], &tile, true, -1);
  }

  double tickSeconds = 0.0;
  double frameSeconds = 0.0;
  double entities = 0.0;
  for (int frame = 0; frame < kFrames; ++frame) {
    app.NextFrame();
    const double before = ThreadCpuSeconds();
    world.TickEntities();
    tickSeconds += ThreadCpuSeconds() - before;
    entities += world.GetEntityCount();
    app.ReleaseEndedEntities();
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    app.NextFrame();
    const double before = ThreadCpuSeconds();
    world.StepFrame();
    frameSeconds += ThreadCpuSeconds() - before;
    app.ReleaseEndedEntities();
  }
  figures.tickMicros = tickSeconds / kFrames * 1e6;
  figures.frameMicros = frameSeconds / kFrames * 1e6;
  figures.entities = entities / kFrames;

  // Everything goes while the world still exists: the entities the world
  // owns, then the hero; the application frees its connection last.
  world.SetLocalHero(nullptr);
  for (unsigned i = world.GetEntityCount(); i-- > 0;) {
    Entity* entity = world.GetEntity(i);
    if (!entity->ownedByWorld) continue;
    world.RemoveEntity(entity);
    app.RetireEntity(entity);
  }
  app.ReleaseEndedEntities();
  world.RemoveEntity(hero);
  app.localHero = nullptr;
  OX_DELETE hero;
  app.renderer = nullptr;
  world.Shutdown();
  return figures;
}

}  // namespace

int main() {
  prael_bench::EnterHeadlessGame();
  const std::string folder = prael_bench::MakePlayFolder(PRAEL_RUN_DIR);
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Initialize("log.txt", 1 << 20);
  std::srand(1);
  FrameClock::Install();

  const Figures small = Measure(50);
  const Figures large = Measure(200);
  const double tickRatio = large.tickMicros / small.tickMicros;
  const double frameRatio = large.frameMicros / small.frameMicros;
  std::printf("world_bench: 50 and 200 monsters around the hero, %d frames each\n", kFrames);
  std::printf("  entities per frame:          %8.1f / %8.1f\n", small.entities, large.entities);
  std::printf("  tick pass (CPU), mean:       %8.1f us / %8.1f us\n", small.tickMicros, large.tickMicros);
  std::printf("  whole frame (CPU), mean:     %8.1f us / %8.1f us\n", small.frameMicros, large.frameMicros);
  std::printf("  tick pass 200 / 50:          %8.2f  (linear: 4, target at most 5)\n", tickRatio);
  std::printf("  whole frame 200 / 50:        %8.2f  (the drawing is the same for both)\n", frameRatio);
  std::printf("  (log in %s)\n", folder.c_str());
  FrameClock::Uninstall();
  return tickRatio <= 5.0 ? 0 : 1;
}
