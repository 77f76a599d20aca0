// RoutePlanner: the way a hero walks to a goal on the 16-pixel grid it keeps
// to, for a route that drives the hero (routeinput.h). A breadth-first walk
// from the goal over a window of rooms gives every grid point its distance;
// each frame the hero then steps towards a neighbour one step nearer. The
// hero turns only once it stands (nearly) on a grid line of the other axis,
// as its walk slides it onto that line and a one-tile gap lets it through
// only there.
#pragma once

#include <cstdint>
#include <vector>

// What a route sees of the game: the hero's place and whether it may stand
// somewhere.
class RouteSight {
 public:
  virtual ~RouteSight() = default;
  // The hero's top-left pixel; false when there is no hero.
  virtual bool HeroAt(float* x, float* y) const = 0;
  // The hero's walls let it stand with its top-left pixel at (x, y).
  virtual bool HeroFits(int x, int y) const = 0;
  // Text on the screen (a text box, the ending) waits for the sword key.
  virtual bool Reading() const = 0;
  // The box of the nearest monster in the hero's room, in pixels; false
  // when none is left there.
  virtual bool NearestFoe(float* x, float* y, float* width, float* height) const = 0;
};

enum class RouteMove : uint8_t { kArrived, kUp, kDown, kLeft, kRight, kLost };

class RoutePlanner {
 public:
  static constexpr int kGrid = 16;       // pixels between grid points
  static constexpr int kNearPixels = 4;  // this close to a line counts as on it
  static constexpr int kRoomPixelsX = 512;
  static constexpr int kRoomPixelsY = 352;
  static constexpr int kWorldRoomsX = 16;
  static constexpr int kWorldRoomsY = 30;

  // Distances to the goal (a top-left pixel on the grid) over the rooms from
  // the hero's to the goal's and `margin` more rooms around them.
  void Plan(const RouteSight& sight, float heroX, float heroY, int goalX, int goalY, int margin = 2);
  // The hero's next move from (heroX, heroY); kLost when no planned grid
  // point near it leads to the goal.
  RouteMove Next(float heroX, float heroY) const;
  bool Planned() const { return !m_distance.empty(); }
  int GoalX() const { return m_goalX; }
  int GoalY() const { return m_goalY; }

 private:
  int Distance(int nx, int ny) const;

  int m_left = 0, m_top = 0, m_columns = 0, m_rows = 0;  // the window, in grid points
  int m_goalX = 0, m_goalY = 0;
  std::vector<int32_t> m_distance;  // -1 where the goal is not reached
};
