#include "game/app/routeplan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace {

constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr RouteMove kStepMoves[4] = {RouteMove::kUp, RouteMove::kDown, RouteMove::kLeft, RouteMove::kRight};

int RoomOf(float pixel, int roomPixels) { return static_cast<int>(std::floor((pixel + 16.0f) / roomPixels)); }

// The move along one axis that brings `from` to `to`.
RouteMove Toward(float from, int to, bool vertical) {
  if (vertical) return from < static_cast<float>(to) ? RouteMove::kDown : RouteMove::kUp;
  return from < static_cast<float>(to) ? RouteMove::kRight : RouteMove::kLeft;
}

}  // namespace

void RoutePlanner::Plan(const RouteSight& sight, float heroX, float heroY, int goalX, int goalY, int margin) {
  m_goalX = goalX;
  m_goalY = goalY;
  const int heroRoomX = RoomOf(heroX, kRoomPixelsX), heroRoomY = RoomOf(heroY, kRoomPixelsY);
  const int goalRoomX = RoomOf(static_cast<float>(goalX), kRoomPixelsX);
  const int goalRoomY = RoomOf(static_cast<float>(goalY), kRoomPixelsY);
  const int firstX = std::max(0, std::min(heroRoomX, goalRoomX) - margin);
  const int lastX = std::min(kWorldRoomsX - 1, std::max(heroRoomX, goalRoomX) + margin);
  const int firstY = std::max(0, std::min(heroRoomY, goalRoomY) - margin);
  const int lastY = std::min(kWorldRoomsY - 1, std::max(heroRoomY, goalRoomY) + margin);
  m_left = firstX * kRoomPixelsX / kGrid;
  m_top = firstY * kRoomPixelsY / kGrid;
  m_columns = (lastX - firstX + 1) * kRoomPixelsX / kGrid;
  m_rows = (lastY - firstY + 1) * kRoomPixelsY / kGrid;
  m_distance.assign(static_cast<size_t>(m_columns) * m_rows, -1);
  const int goalColumn = goalX / kGrid - m_left, goalRow = goalY / kGrid - m_top;
  if (goalColumn < 0 || goalRow < 0 || goalColumn >= m_columns || goalRow >= m_rows) return;
  // The goal counts even where the hero cannot stand yet (stairs under a
  // closed barrier are never a goal; a prize's cell always fits).
  std::deque<int> queue;
  m_distance[goalRow * m_columns + goalColumn] = 0;
  queue.push_back(goalRow * m_columns + goalColumn);
  while (!queue.empty()) {
    const int here = queue.front();
    queue.pop_front();
    const int column = here % m_columns, row = here / m_columns;
    for (const auto& step : kSteps) {
      const int nextColumn = column + step[0], nextRow = row + step[1];
      if (nextColumn < 0 || nextRow < 0 || nextColumn >= m_columns || nextRow >= m_rows) continue;
      const int next = nextRow * m_columns + nextColumn;
      if (m_distance[next] >= 0) continue;
      if (!sight.HeroFits((m_left + nextColumn) * kGrid, (m_top + nextRow) * kGrid)) continue;
      m_distance[next] = m_distance[here] + 1;
      queue.push_back(next);
    }
  }
}

int RoutePlanner::Distance(int nx, int ny) const {
  const int column = nx - m_left, row = ny - m_top;
  if (column < 0 || row < 0 || column >= m_columns || row >= m_rows) return -1;
  return m_distance[row * m_columns + column];
}

RouteMove RoutePlanner::Next(float heroX, float heroY) const {
  if (std::fabs(heroX - static_cast<float>(m_goalX)) <= kNearPixels &&
      std::fabs(heroY - static_cast<float>(m_goalY)) <= kNearPixels)
    return RouteMove::kArrived;
  // The grid point the hero rounds to; where that one is not planned (the
  // hero was pushed half off a narrow way), the nearest planned one beside
  // it along one axis, then the one across, which the hero first moves onto
  // along the axis they differ in (the walk keeps it on its other line).
  const int roundX = static_cast<int>(std::floor((heroX + kGrid / 2) / kGrid));
  const int roundY = static_cast<int>(std::floor((heroY + kGrid / 2) / kGrid));
  const int otherX = heroX < static_cast<float>(roundX * kGrid) ? roundX - 1 : roundX + 1;
  const int otherY = heroY < static_cast<float>(roundY * kGrid) ? roundY - 1 : roundY + 1;
  const int candidates[4][2] = {{roundX, roundY}, {roundX, otherY}, {otherX, roundY}, {otherX, otherY}};
  int nodeX = 0, nodeY = 0, best = -1;
  for (int i = 0; i < 4; ++i) {
    const int distance = Distance(candidates[i][0], candidates[i][1]);
    if (distance < 0 || (best >= 0 && (i != 2 || distance >= best))) continue;
    best = distance;
    nodeX = candidates[i][0];
    nodeY = candidates[i][1];
    if (i == 0) break;
  }
  if (best < 0) return RouteMove::kLost;
  if (nodeX != roundX) return Toward(heroX, nodeX * kGrid, false);
  if (nodeY != roundY) return Toward(heroY, nodeY * kGrid, true);
  const float pointX = static_cast<float>(nodeX * kGrid), pointY = static_cast<float>(nodeY * kGrid);
  const bool offX = std::fabs(heroX - pointX) > kNearPixels, offY = std::fabs(heroY - pointY) > kNearPixels;
  if (best == 0) {
    // On the goal's grid point but not yet near enough: the larger miss first.
    if (std::fabs(heroX - static_cast<float>(m_goalX)) > std::fabs(heroY - static_cast<float>(m_goalY)))
      return Toward(heroX, m_goalX, false);
    return Toward(heroY, m_goalY, true);
  }
  for (int i = 0; i < 4; ++i) {
    if (Distance(nodeX + kSteps[i][0], nodeY + kSteps[i][1]) != best - 1) continue;
    const bool vertical = kSteps[i][1] != 0;
    // Onto the grid line first: a step across it from beside it would meet
    // the walls on either side of a narrow way.
    if (vertical && offX) return Toward(heroX, nodeX * kGrid, false);
    if (!vertical && offY) return Toward(heroY, nodeY * kGrid, true);
    return kStepMoves[i];
  }
  return RouteMove::kLost;
}
