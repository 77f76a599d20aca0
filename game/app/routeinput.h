// RouteInput: an input handler for tests that plays a route instead of timed
// key presses. The game shows it the hero each frame (Steer, before the keys
// are read) and it presses the keys that bring the hero to the route's next
// place, so the walk ends where it should however long doors, scrolls and
// knocks took. Given to the game with --route FILE.
//
// Route text, one step a line; "#" starts a comment, blank lines are skipped:
//
//   go X Y C R     walk until the hero stands on cell (C, R) of room (X, Y);
//                  C and R may end in .5, between two cells (where a top or
//                  bottom doorway lets the hero through)
//   walk DIR MS    hold DIR (up, down, left, right) for MS ms: into a door,
//                  a barrier or a chest, or over an exit's edge
//   press KEY      press and let go a key, named as in --input scripts
//   wait MS        stand still for MS ms
//   fight          swing at the monsters of the hero's room, standing below
//                  (or above, left, right of) the nearest, until none has
//                  been seen for a second and a half
//   quit           end the game
//
// Times are game time. A text box or the ending screen that opens is read
// page by page with the sword key before the route goes on. A step not done within 90 s of game
// time ends the game with a log line naming its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/app/routeplan.h"
#include "orvix/input/input.h"
#include "orvix/input/inputscript.h"

class RouteInput : public Orvix::IInputHandler {
 public:
  static constexpr int kStepLimitMs = 90000;
  static constexpr int kFightCalmMs = 1500;

  enum class StepKind : uint8_t { kGo, kWalk, kPress, kWait, kFight, kQuit };
  struct Step {
    StepKind kind = StepKind::kWait;
    int line = 0;
    int goalX = 0, goalY = 0;  // kGo: the hero's top-left pixel on the cell
    RouteMove direction = RouteMove::kUp;
    unsigned key = 0;
    int ms = 0;
  };

  // Null when the route cannot be read or a line is wrong; `error` says
  // which line and why. Released with OX_DELETE (or by the engine once handed
  // to the application).
  static RouteInput* Load(const char* path, char* error, size_t errorSize);
  static RouteInput* Parse(const char* text, char* error, size_t errorSize);

  bool Update() override;
  bool GetKeyState(unsigned key) override;
  bool GetJoyState(unsigned, unsigned) override { return false; }
  bool OnKeyDown(int, void*) override { return true; }

  // Update with an explicit frame time, for callers without an application.
  void Advance(float seconds);
  // Once a frame, before the keys are read: chooses this frame's keys.
  void Steer(const RouteSight& sight);
  const std::vector<Step>& Steps() const { return m_steps; }
  size_t StepIndex() const { return m_next; }
  bool IsFinished() const { return m_next >= m_steps.size(); }
  bool Failed() const { return m_failed; }

 private:
  RouteInput() = default;
  bool ParseText(const char* text, char* error, size_t errorSize);
  void StartStep();
  void EndStep();
  void Fail(const RouteSight& sight, const char* why);
  // One frame of pressing a key and letting it go: true once it is let go.
  bool Tap(unsigned key);
  void Hold(RouteMove move);
  bool Go(const RouteSight& sight, const Step& step);
  bool Fight(const RouteSight& sight);

  std::vector<Step> m_steps;
  size_t m_next = 0;
  double m_clockMs = 0.0;
  bool m_started = false;
  double m_stepStartMs = -1.0;
  int m_framesSincePlan = 0;
  int m_tapFrame = 0;        // frames of the tap under way
  double m_foeSeenMs = 0.0;  // game time a foe was last seen, in a fight
  bool m_faced = false;      // a fight's hero turned to its foe this frame
  bool m_wide = false;       // this step's way is looked for over the whole world
  bool m_failed = false;
  RoutePlanner m_planner;
  unsigned char m_keys[Orvix::InputScript::kKeyCount] = {};
};
