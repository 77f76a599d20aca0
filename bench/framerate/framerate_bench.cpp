// The frame rate of the game as a player meets it: the game's own
// application, a server playing alone in the start room, for 10 s after a
// second of settling, once headless and once in its window on an Xvfb
// display the benchmark starts (skipped, and said so, where Xvfb is
// missing). Each run is a child process of its own, since SDL chooses its
// video driver once per process. Printed per run: frames per second (target
// 60.0 +- 0.3) and the 99th percentile of the interval between frame starts
// (target at most 17.5 ms on an idle machine).
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/headless_game.h"
#include "bench/common/play_folder.h"
#include "bench/common/wall_clock.h"
#include "game/app/testapp.h"

namespace {

constexpr long kSettleFrames = 60;
constexpr long kMeasuredFrames = 600;

class FrameRateApp : public CTestApp {
 public:
  std::vector<double> starts;
  void Frame() override {
    if (GetFramesRun() >= kSettleFrames) starts.push_back(prael_bench::WallSeconds());
    CTestApp::Frame();
  }
};

// One run in this process; the figures go to standard output.
int Measure(const char* where) {
  const std::string folder = prael_bench::MakePlayFolder(PRAEL_RUN_DIR);
  FrameRateApp app;
  app.SetServer(true);
  app.SetPlayerName("Bench");
  app.SetGamePort(0);
  app.SetFrameLimit(kSettleFrames + kMeasuredFrames + 2);
  Orvix::LaunchContext context = prael_bench::GameLaunchContext();
  app.Launch(&context);
  if (app.starts.size() < static_cast<size_t>(kMeasuredFrames + 1)) {
    std::fprintf(stderr, "framerate_bench: %s: %zu frames only (logs in %s)\n", where, app.starts.size(),
                 folder.c_str());
    return 1;
  }
  app.starts.resize(kMeasuredFrames + 1);
  std::vector<double> intervals;
  for (size_t i = 1; i < app.starts.size(); ++i) intervals.push_back(app.starts[i] - app.starts[i - 1]);
  std::sort(intervals.begin(), intervals.end());
  const double seconds = app.starts.back() - app.starts.front();
  const size_t p99 = (intervals.size() * 99 + 99) / 100 - 1;
  std::printf("  %s: %.2f frames per second over %.2f s (target 60.0 +- 0.3)\n", where,
              static_cast<double>(kMeasuredFrames) / seconds, seconds);
  std::printf(
      "  %s 99th percentile frame interval: %.2f ms (target at most 17.5), shortest %.2f, longest %.2f\n",
      where, intervals[p99] * 1000.0, intervals.front() * 1000.0, intervals.back() * 1000.0);
  return 0;
}

int RunChild(const char* where, bool headless) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    if (headless) {
      prael_bench::EnterHeadlessGame();
    } else {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    const int status = Measure(where);
    std::fflush(stdout);  // _exit leaves the stdio buffers unwritten
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// Xvfb on a display number it picks itself (-displayfd); 0 when it cannot
// start. DISPLAY names it on success.
pid_t StartXvfb() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return 0;
  const pid_t server = fork();
  if (server < 0) return 0;
  if (server == 0) {
    dup2(pipeFds[1], 3);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeFds[1]);
  char number[16] = {};
  const ssize_t got = read(pipeFds[0], number, sizeof number - 1);
  close(pipeFds[0]);
  if (got <= 0) {
    waitpid(server, nullptr, 0);
    return 0;
  }
  number[strcspn(number, "\n")] = '\0';
  setenv("DISPLAY", (std::string(":") + number).c_str(), 1);
  return server;
}

}  // namespace

int main() {
  std::printf("framerate_bench: a server alone in the start room, %ld frames after %ld of settling\n",
              kMeasuredFrames, kSettleFrames);
  int status = RunChild("headless", true);
  const pid_t xvfb = StartXvfb();
  if (xvfb == 0) {
    std::printf("  window: not measured, Xvfb did not start\n");
    return status;
  }
  status |= RunChild("window on Xvfb", false);
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return status;
}
