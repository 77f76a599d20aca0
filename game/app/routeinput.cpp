/*
 * Plays a route file as keyboard input: each line becomes a Step, and Steer, called every frame
 * with a RouteSight of the world, decides which keys are down for that frame. Load and Parse build
 * the step list, Advance moves the game-time clock, and GetKeyState answers the game's key queries
 * from the keys Steer set. Steps run one after another. A go step follows paths from the planner
 * toward a cell, walk and wait last a given time, press taps a key, and fight seeks out and
 * strikes the nearest foe. A step that overruns the time limit ends the route and asks the engine
 * for a forced shutdown.
 */
#include "game/app/routeinput.h"

#include <SDL/SDL_keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "orvix/core/logging.h"
#include "orvix/core/orvix.h"
#include "orvix/memtrack/memtrack.h"

namespace {

// A go or fight step plans its path again after this many frames, because the way can change as
// the hero moves.
constexpr int kReplanFrames = 15;
constexpr int kWholeWorld = RoutePlanner::kWorldRoomsY;  // a margin that takes in every room
constexpr int kTapFrames = 4;                            // two frames down, two up
// A room is therefore 16 * 32 = 512 pixels wide and 11 * 32 = 352 pixels tall.
constexpr int kRoomColumns = 16, kRoomRows = 11, kTileSize = 32;

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

bool ParseDirection(const std::string& word, RouteMove* move) {
  static const struct {
    const char* name;
    RouteMove move;
  } kNames[] = {{"up", RouteMove::kUp},
                {"down", RouteMove::kDown},
                {"left", RouteMove::kLeft},
                {"right", RouteMove::kRight}};
  for (const auto& entry : kNames) {
    if (word == entry.name) {
      *move = entry.move;
      return true;
    }
  }
  return false;
}

// Moves without a key, such as kLost or kArrived, give 0, which Hold ignores.
unsigned KeyOf(RouteMove move) {
  switch (move) {
    case RouteMove::kUp:
      return SDLK_UP;
    case RouteMove::kDown:
      return SDLK_DOWN;
    case RouteMove::kLeft:
      return SDLK_LEFT;
    case RouteMove::kRight:
      return SDLK_RIGHT;
    default:
      return 0;
  }
}

// Reads one step; `reason` says what is wrong when false.
bool ParseStep(const std::string& text, RouteInput::Step* step, const char** reason) {
  std::istringstream words(text);
  std::string verb, extra;
  words >> verb;
  *reason = "expected go X Y C R, walk DIR MS, press KEY, wait MS, fight or quit";
  if (verb == "go") {
    int x = 0, y = 0;
    double c = 0.0, r = 0.0;
    // Reading one more word must fail, so anything after the four numbers rejects the line.
    if (!(words >> x >> y >> c >> r) || (words >> extra)) return false;
    // c and r must be whole numbers or halves: c * 2 is whole for 4.5 but not for 4.25.
    if (x < 0 || x >= RoutePlanner::kWorldRoomsX || y < 0 || y >= RoutePlanner::kWorldRoomsY || c < 0.0 ||
        c > kRoomColumns - 1 || r < 1.0 || r > kRoomRows - 1 || c * 2.0 != std::floor(c * 2.0) ||
        r * 2.0 != std::floor(r * 2.0)) {
      *reason = "the cell is outside the world (rooms 0-15 x 0-29, columns 0-15, rows 1-10, in halves)";
      return false;
    }
    step->kind = RouteInput::StepKind::kGo;
    // Standing on a cell: the hero's lower half (its feet) covers it.
    step->goalX = x * kRoomColumns * kTileSize + static_cast<int>(c * kTileSize);
    step->goalY = y * kRoomRows * kTileSize + static_cast<int>(r * kTileSize) - kTileSize / 2;
    return true;
  }
  if (verb == "walk" || verb == "wait") {
    std::string direction;
    // walk reads its direction before the time, but the direction is checked after it, so a line
    // with both wrong reports the time.
    if (verb == "walk" && !(words >> direction)) return false;
    if (!(words >> step->ms) || (words >> extra) || step->ms <= 0 || step->ms > RouteInput::kStepLimitMs) {
      *reason = "the time is not a whole number of milliseconds from 1 to 90000";
      return false;
    }
    step->kind = verb == "walk" ? RouteInput::StepKind::kWalk : RouteInput::StepKind::kWait;
    if (verb == "walk" && !ParseDirection(direction, &step->direction)) {
      *reason = "the direction is none of up, down, left, right";
      return false;
    }
    return true;
  }
  if (verb == "press") {
    std::string key;
    if (!(words >> key) || (words >> extra)) return false;
    step->kind = RouteInput::StepKind::kPress;
    // The kKeyCount bound matters because the key later indexes m_keys.
    if (!Orvix::InputScript::ParseKeyName(key.c_str(), &step->key) ||
        step->key >= Orvix::InputScript::kKeyCount) {
      *reason = "unknown key (give a name, a single letter or an SDL key code from 0 to 511)";
      return false;
    }
    return true;
  }
  if ((verb == "fight" || verb == "quit") && !(words >> extra)) {
    step->kind = verb == "fight" ? RouteInput::StepKind::kFight : RouteInput::StepKind::kQuit;
    return true;
  }
  return false;
}

}  // namespace

RouteInput* RouteInput::Load(const char* path, char* error, size_t errorSize) {
  // Read in binary so the text reaches the parser unchanged; the parser then treats carriage
  // returns as white space.
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::snprintf(error, errorSize, "cannot read the route \"%s\"", path);
    Logger().Log("RouteInput::Load: %s", error);
    return nullptr;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return Parse(text.str().c_str(), error, errorSize);
}

RouteInput* RouteInput::Parse(const char* text, char* error, size_t errorSize) {
  // The caller owns the returned route; on a parse error it is freed here and null comes back.
  RouteInput* route = OX_NEW RouteInput;
  if (!route->ParseText(text, error, errorSize)) {
    Logger().Log("RouteInput::Parse: %s", error);
    OX_DELETE route;
    return nullptr;
  }
  return route;
}

bool RouteInput::ParseText(const char* text, char* error, size_t errorSize) {
  std::istringstream lines(text);
  // Counts every line, blank and comment lines too, so messages point at the right line of the
  // file; a file with no steps still parses.
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // A # anywhere on a line starts a comment running to its end.
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    Step step;
    step.line = number;
    const char* reason = nullptr;
    if (!ParseStep(line, &step, &reason)) {
      std::snprintf(error, errorSize, "line %d: %s", number, reason);
      return false;
    }
    m_steps.push_back(step);
  }
  return true;
}

bool RouteInput::Update() {
  // Without an engine the clock does not move.
  Advance(Orvix::g_orvix != nullptr ? Orvix::g_orvix->GetTimeKey() : 0.0f);
  return true;
}

void RouteInput::Advance(float seconds) {
  // The first frame's time covers the program's start-up, not play.
  if (m_started) m_clockMs += static_cast<double>(seconds) * 1000.0;
  m_started = true;
  m_keyState = m_keys;
}

bool RouteInput::GetKeyState(unsigned key) {
  return !m_disabled && key < Orvix::InputScript::kKeyCount && m_keys[key] != 0;
}

void RouteInput::Hold(RouteMove move) {
  const unsigned key = KeyOf(move);
  // kLost gives no key, so a hero with no way simply stands.
  if (key != 0) m_keys[key] = 1;
}

bool RouteInput::Tap(unsigned key) {
  // Calls 0 and 1 hold the key and calls 2 and 3 release it. The fourth call resets the counter
  // and reports the tap done, so a press step lasts four frames.
  m_keys[key] = m_tapFrame < kTapFrames / 2 ? 1 : 0;
  if (++m_tapFrame < kTapFrames) return false;
  m_tapFrame = 0;
  return true;
}

void RouteInput::StartStep() {
  Logger().Log("RouteInput: line %d begins at %.1f s", m_steps[m_next].line, m_clockMs / 1000.0);
  m_stepStartMs = m_clockMs;
  // Set to the limit so the first go or fight frame plans at once.
  m_framesSincePlan = kReplanFrames;
  m_wide = false;
  // A fight with no foe in sight ends kFightCalmMs after the step begins.
  m_foeSeenMs = m_clockMs;
  m_faced = false;
  m_tapFrame = 0;
}

void RouteInput::EndStep() {
  ++m_next;
  // The negative start marks that the next step has not begun, and Steer calls StartStep when it
  // sees it.
  m_stepStartMs = -1.0;
  if (IsFinished()) Logger().Log("RouteInput: the route is walked to its end (line %d)", m_steps.back().line);
}

void RouteInput::Fail(const RouteSight& sight, const char* why) {
  float x = 0.0f, y = 0.0f;
  sight.HeroAt(&x, &y);
  Logger().Log("RouteInput: line %d not done: %s; the hero stands at (%.0f, %.0f)", m_steps[m_next].line, why,
               x, y);
  m_failed = true;
  // Moves m_next past the last step, so no step is left to run on later frames.
  m_next = m_steps.size();
  if (Orvix::g_orvix != nullptr) Orvix::g_orvix->ForceShutdown();
}

void RouteInput::Steer(const RouteSight& sight) {
  // Every frame starts with all keys up, so only what this frame decides is held.
  std::memset(m_keys, 0, sizeof m_keys);
  if (IsFinished()) return;
  // Text is read before anything else; the sword key turns its pages.
  if (sight.Reading()) {
    // Once a step has begun, reading does not pause its clock, so time spent on text counts toward
    // its limit.
    Tap(SDLK_SPACE);
    return;
  }
  if (m_stepStartMs < 0.0) StartStep();
  const Step& step = m_steps[m_next];
  // Checked before the step acts, for every kind of step.
  if (m_clockMs - m_stepStartMs > kStepLimitMs) {
    Fail(sight, "90 s of game time went by");
    return;
  }
  bool done = false;
  switch (step.kind) {
    case StepKind::kGo:
      done = Go(sight, step);
      break;
    case StepKind::kWalk:
      Hold(step.direction);
      // Time counts from the step's first frame: a walk of 500 ms holds the key until the clock is
      // 500 ms past that point.
      done = m_clockMs - m_stepStartMs >= step.ms;
      break;
    case StepKind::kPress:
      done = Tap(step.key);
      break;
    case StepKind::kWait:
      done = m_clockMs - m_stepStartMs >= step.ms;
      break;
    case StepKind::kFight:
      done = Fight(sight);
      break;
    case StepKind::kQuit:
      if (Orvix::g_orvix != nullptr) Orvix::g_orvix->ForceShutdown();
      done = true;
      break;
  }
  if (done) EndStep();
}

bool RouteInput::Go(const RouteSight& sight, const Step& step) {
  float x = 0.0f, y = 0.0f;
  if (!sight.HeroAt(&x, &y)) return false;
  // Plans again when there is no plan, when the plan leads to another goal, or every kReplanFrames
  // frames.
  if (!m_planner.Planned() || m_planner.GoalX() != step.goalX || m_planner.GoalY() != step.goalY ||
      ++m_framesSincePlan >= kReplanFrames) {
    // Doors, shutters and barriers open as the hero goes: the way is looked
    // for again now and then.
    m_planner.Plan(sight, x, y, step.goalX, step.goalY, m_wide ? kWholeWorld : 2);
    m_framesSincePlan = 0;
  }
  RouteMove move = m_planner.Next(x, y);
  // Widened at most once per step, and m_wide stays set until the next StartStep. If even the
  // whole world gives no way, the move stays kLost, no key is held, and the step waits for the
  // time limit.
  if (move == RouteMove::kLost && !m_wide) {
    // A way round through rooms farther off: the whole world is searched.
    m_wide = true;
    m_planner.Plan(sight, x, y, step.goalX, step.goalY, kWholeWorld);
    move = m_planner.Next(x, y);
  }
  if (move == RouteMove::kArrived) return true;
  Hold(move);
  return false;
}

bool RouteInput::Fight(const RouteSight& sight) {
  float x = 0.0f, y = 0.0f, foeX = 0.0f, foeY = 0.0f, width = 0.0f, height = 0.0f;
  if (!sight.HeroAt(&x, &y)) return false;
  // With no foe in sight, the step ends once none has been seen for kFightCalmMs.
  if (!sight.NearestFoe(&foeX, &foeY, &width, &height)) return m_clockMs - m_foeSeenMs >= kFightCalmMs;
  m_foeSeenMs = m_clockMs;
  // A tap already begun is finished first, even if the foe has moved.
  if (m_tapFrame > 0) {
    Tap(SDLK_SPACE);
    return false;
  }
  // Places beside the foe, facing it, where the sword's blade (27 pixels
  // ahead of the hero) reaches it and the hero's body does not touch it:
  // below, above, left or right of it on the grid, the nearest first.
  struct Side {
    int x, y;
    RouteMove facing;
  };
  const auto onGrid = [](float pixel) {
    return static_cast<int>(std::lround(pixel / RoutePlanner::kGrid)) * RoutePlanner::kGrid;
  };
  // Positions are rounded to the nearest multiple of the planner's grid, so they match the places
  // it plans between.
  const int middleX = onGrid(foeX + width / 2.0f - 16.0f), middleY = onGrid(foeY + height / 2.0f - 16.0f);
  Side sides[] = {{middleX, onGrid(foeY + height), RouteMove::kUp},
                  {middleX, onGrid(foeY - 32.0f), RouteMove::kDown},
                  {onGrid(foeX - 32.0f), middleY, RouteMove::kRight},
                  {onGrid(foeX + width), middleY, RouteMove::kLeft}};
  // Nearest first, by straight-line distance from the hero, so the hero heads for the closest side
  // it can reach.
  std::sort(std::begin(sides), std::end(sides), [x, y](const Side& a, const Side& b) {
    return std::hypot(a.x - x, a.y - y) < std::hypot(b.x - x, b.y - y);
  });
  for (const Side& side : sides) {
    // The counter rises once per side tried, so a frame that skips unreachable sides brings the
    // next replan closer.
    if (++m_framesSincePlan >= kReplanFrames || m_planner.GoalX() != side.x || m_planner.GoalY() != side.y) {
      m_planner.Plan(sight, x, y, side.x, side.y);
      m_framesSincePlan = 0;
    }
    const RouteMove move = m_planner.Next(x, y);
    // An unreachable side is skipped for the next nearest; if all four are unreachable, no key is
    // held this frame.
    if (move == RouteMove::kLost) continue;
    if (move != RouteMove::kArrived) {
      Hold(move);
      return false;
    }
    // Turned to the foe in one frame, then the sword.
    if (!m_faced) {
      // The next frame, with m_faced set, starts the sword tap, and its remaining frames run
      // through the m_tapFrame branch above.
      Hold(side.facing);
      m_faced = true;
    } else {
      Tap(SDLK_SPACE);
      m_faced = false;
    }
    return false;
  }
  return false;
}
