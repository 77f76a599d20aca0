/*
 * Works out which rooms and map cells a hero can reach on foot, and where stairs take it.
 * WalkTiles shows layer 0 with barrier and door state applied. Walker runs a breadth-first search
 * over quarter-tile nodes for each leg, and queues a new leg whenever the hero steps onto stairs.
 * WalkWorld reruns Walker with more doors open until no push-block or shutter door opens, then
 * counts locked doors in the reached dungeon rooms.
 */
#include "world_walk.h"

#include <array>
#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "tile_rules.h"

namespace World {

namespace {

// The hero moves on a 16-pixel grid; its collision box is the lower half of
// its 32 x 32 picture, so it covers two neighbouring quarter-tiles in one
// quarter row. A node is the left one of those quarters plus the hero's
// "still on the stairs it came up" flag.
constexpr int kQuarterColumns = kMapColumns * 2;
constexpr int kQuarterRows = kLayerRows * 2;

struct Node {
  int fx = 0;
  int fy = 0;
  bool onStairs = false;
};

// Each quarter has two slots, one per onStairs value. For example, fx=3, fy=1 gives
// ((1*kQuarterColumns)+3)*2 plus 1 when on stairs.
int NodeIndex(const Node& node) {
  return ((node.fy * kQuarterColumns) + node.fx) * 2 + (node.onStairs ? 1 : 0);
}

RoomId RoomOfTile(int column, int row) { return RoomId{column / kRoomColumns, row / kRoomRows}; }

bool InWorld(RoomId room) {
  return room.x >= 0 && room.x < kWorldRoomsX && room.y >= 0 && room.y < kWorldRoomsY;
}

int RoomIndex(RoomId room) { return room.y * kWorldRoomsX + room.x; }

using OpenDoors = std::vector<std::array<bool, kWallCount>>;

// Layer 0 as the hero meets it: door cells of dungeon rooms show their door
// as this walk has opened it.
class WalkTiles {
 public:
  WalkTiles(const WorldMap& map, const OpenDoors& open, const WalkGates* gates)
      : map_(map), open_(open), gates_(gates) {}

  // A barrier cell overrides everything else. Door cells of dungeon rooms are redrawn through
  // DoorTile. Cells outside the layer return whatever map_.Tile gives for them.
  uint8_t At(int column, int row) const {
    const uint8_t tile = map_.Tile(0, column, row);
    if (column < 0 || row < 0 || column >= kMapColumns || row >= kLayerRows) return tile;
    if (gates_ != nullptr && gates_->barriers[row * kMapColumns + column] != kNoBarrier)
      return gates_->barriers[row * kMapColumns + column] == kBarrierOpen ? kFloorTile : kBlockingTile;
    const RoomId room = RoomOfTile(column, row);
    const RoomRecord& record = map_.Room(room);
    if (!record.dungeonFlag) return tile;
    const int c = column - room.x * kRoomColumns;
    const int r = row - room.y * kRoomRows;
    for (int wall = 0; wall < kWallCount; ++wall) {
      const int state = record.doors[wall];
      // Only states from kDoorOpen to kDoorLocked are drawn as doors; any other state leaves the
      // stored tile.
      if (state < kDoorOpen || state > kDoorLocked) continue;
      const DoorCells cells = DoorCellsOf(wall);
      for (int i = 0; i < cells.count; ++i) {
        if (cells.column[i] != c || cells.row != r) continue;
        // Without gates a locked door is counted, not refused: the hero carries keys.
        const bool keysCounted = gates_ != nullptr && gates_->keysCounted;
        // A door counts as open when this walk has opened it, or when it is locked and keys are
        // not counted.
        const bool open = open_[RoomIndex(room)][wall] || (state == kDoorLocked && !keysCounted);
        return DoorTile(wall, open ? static_cast<int>(kDoorOpen) : state, i);
      }
    }
    return tile;
  }

  // The hero's four probe points, each tested against its quarter of the tile.
  bool Fits(int x, int y) const {
    // The x offsets 2 and 30 and the y offsets 16 and 31 put the four probes at the corners of the
    // box's lower half.
    static constexpr int kProbes[4][2] = {{2, 16}, {30, 31}, {30, 16}, {2, 31}};
    for (const auto& probe : kProbes) {
      const int px = x + probe[0];
      const int py = y + probe[1];
      // Negative pixels are refused before % and /, which would give negative quadrants and cells.
      if (px < 0 || py < 0) return false;
      // For example, px=50, py=40: 50%32=18 is in the right half and 40%32=8 is in the top half,
      // so the quadrant is 1.
      const int quadrant = ((py % 32) >= 16 ? 2 : 0) + ((px % 32) >= 16 ? 1 : 0);
      if (!HeroQuadrantFree(At(px / 32, py / 32), quadrant)) return false;
    }
    return true;
  }

  // The picture's top is one quarter row above the node, so the collision half starts at fy*16.
  // For example, fy=3 gives y=32, and the probes sit at y 48 and 63.
  bool NodeFits(const Node& node) const { return Fits(node.fx * 16, (node.fy - 1) * 16); }

 private:
  // Solid rock and bare ground: what a closed and an open barrier are to the hero.
  static constexpr uint8_t kBlockingTile = 238;
  static constexpr uint8_t kFloorTile = 0;

  const WorldMap& map_;
  const OpenDoors& open_;
  const WalkGates* gates_;
};

// The tile the game tests for stairs and for the hero's room.
void CheckCell(const Node& node, int* column, int* row) {
  *column = (node.fx + 1) / 2;
  *row = node.fy / 2;
}

// (fx+1)/2 picks the tile under the middle of the two quarters. For example, fx=5 covers pixels 80
// to 111, whose middle, pixel 96, lies in tile 3.
RoomId RoomOfNode(const Node& node) {
  int column = 0, row = 0;
  CheckCell(node, &column, &row);
  return RoomOfTile(column, row);
}

// A leg is keyed by its landing cell and its return stairs, so two staircases that lead to one
// start cell make two legs.
struct LegKey {
  int entry;
  int returnColumn;
  int returnRow;
  bool operator<(const LegKey& other) const {
    return std::tie(entry, returnColumn, returnRow) <
           std::tie(other.entry, other.returnColumn, other.returnRow);
  }
};

class Walker {
 public:
  Walker(const WorldMap& map, const OpenDoors& open, const WalkGates* gates)
      : map_(map), tiles_(map, open, gates) {}

  // Legs are handled first in, first out. Each leg gets its own visited set, while cells_ and
  // inside_ gather results across all legs.
  WalkResult Run() {
    WalkResult result;
    result.roomsReached.assign(kWorldRoomsX * kWorldRoomsY, false);
    inside_.assign(kWorldRoomsX * kWorldRoomsY, false);
    cells_.assign(kLayerBytes, false);
    // The left quarter of the start tile, in its lower quarter row.
    const Node start{kStartColumn * 2, kStartRow * 2 + 1, false};
    result.startFits = tiles_.NodeFits(start);
    WalkLeg first;
    first.arrivalFits = result.startFits;
    first.arrivalRoom = RoomOfNode(start);
    first.stairsColumn = kStartColumn;
    first.stairsRow = kStartRow;
    pending_.push_back({start, first});
    while (!pending_.empty()) {
      auto [entry, leg] = pending_.front();
      pending_.pop_front();
      // A leg whose arrival does not fit is still recorded, with no rooms reached.
      if (leg.arrivalFits) Explore(entry, &leg);
      for (size_t i = 0; i < leg.roomsReached.size(); ++i) {
        if (leg.roomsReached[i]) result.roomsReached[i] = true;
      }
      result.legs.push_back(std::move(leg));
    }
    result.insideReached = inside_;
    result.cellsReached = std::move(cells_);
    return result;
  }

 private:
  void Explore(const Node& entry, WalkLeg* leg) {
    leg->roomsReached.assign(kWorldRoomsX * kWorldRoomsY, false);
    std::vector<uint8_t> visited(static_cast<size_t>(kQuarterColumns) * kQuarterRows * 2, 0);
    std::deque<Node> queue;
    Enter(entry, leg, &visited, &queue);
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    while (!queue.empty()) {
      const Node node = queue.front();
      queue.pop_front();
      const RoomId here = RoomOfNode(node);
      for (const auto& step : kSteps) {
        Node next{node.fx + step[0], node.fy + step[1], node.onStairs};
        // fy must be at least 1 because NodeFits looks one quarter row up, and fx+1 must stay in
        // range because the node also covers the quarter to its right.
        if (next.fx < 0 || next.fy < 1 || next.fx + 1 >= kQuarterColumns || next.fy >= kQuarterRows) continue;
        if (!tiles_.NodeFits(next)) continue;
        const RoomId there = RoomOfNode(next);
        // Stepping down out of an exit-flagged room ends that path and marks the leg instead of
        // entering the room below.
        if (there.y > here.y && map_.Room(here).exitFlag) {
          leg->reachesExit = true;  // the hero is taken back up the stairs it came down
          continue;
        }
        Enter(next, leg, &visited, &queue);
      }
    }
  }

  // Puts the hero on `node`, or sends it down the stairs found there.
  void Enter(Node node, WalkLeg* leg, std::vector<uint8_t>* visited, std::deque<Node>* queue) {
    int column = 0, row = 0;
    CheckCell(node, &column, &row);
    // Stepping onto stairs without the flag sends the hero down and queues no node. A node on
    // stairs with the flag stays put, since the hero arrived on them. Any other tile clears the
    // flag.
    if (map_.Tile(0, column, row) == kStairsTile) {
      if (!node.onStairs) {
        Descend(column, row);
        return;
      }
    } else {
      node.onStairs = false;
    }
    const int index = NodeIndex(node);
    // The visited check comes after the stairs test, so every step onto stairs reaches Descend;
    // legsSeen_ removes repeated legs.
    if ((*visited)[index]) return;
    (*visited)[index] = 1;
    if (column >= 0 && row >= 0 && column < kMapColumns && row < kLayerRows)
      cells_[row * kMapColumns + column] = true;
    const RoomId room = RoomOfNode(node);
    if (InWorld(room)) {
      leg->roomsReached[RoomIndex(room)] = true;
      const int c = column - room.x * kRoomColumns;
      const int r = row - room.y * kRoomRows;
      // The middle of the room lies two cells in from each edge, past the doorway cells.
      if (c >= 2 && c <= kRoomColumns - 3 && r >= 2 && r <= kRoomRows - 3) inside_[RoomIndex(room)] = true;
    }
    queue->push_back(node);
  }

  void Descend(int stairsColumn, int stairsRow) {
    const RoomId stairsRoom = RoomOfTile(stairsColumn, stairsRow);
    const int32_t cell = map_.Room(stairsRoom).startCell;
    // The hero lands half a tile right of the start cell.
    const Node arrival{2 * (cell % kMapColumns) + 1, 2 * (cell / kMapColumns) + 1, false};
    const LegKey key{cell, stairsColumn, stairsRow};
    // A repeat of an already queued leg adds nothing.
    if (!legsSeen_.insert(key).second) return;
    WalkLeg leg;
    leg.fromStairs = true;
    leg.stairsRoom = stairsRoom;
    leg.stairsColumn = stairsColumn;
    leg.stairsRow = stairsRow;
    leg.arrivalRoom = RoomOfTile(cell % kMapColumns, cell / kMapColumns);
    // The cell range is checked before NodeFits. arrivalRoom is set even when the cell is out of
    // range.
    leg.arrivalFits = cell >= 0 && cell < kLayerBytes && tiles_.NodeFits(arrival);
    leg.roomsReached.assign(kWorldRoomsX * kWorldRoomsY, false);
    pending_.push_back({arrival, std::move(leg)});
  }

  const WorldMap& map_;
  WalkTiles tiles_;
  std::deque<std::pair<Node, WalkLeg>> pending_;
  std::set<LegKey> legsSeen_;
  std::vector<bool> inside_;
  std::vector<bool> cells_;
};

// Doors a hero opens by being inside their room: push-block doors (the block
// is pushed) and shutters (the monsters are beaten).
bool OpenDoorsOfReachedRooms(const WorldMap& map, const WalkResult& walk, OpenDoors* open) {
  // Returns true only when some door opened in this pass; WalkWorld repeats its walk while this
  // holds.
  bool changed = false;
  for (int y = 0; y < kWorldRoomsY; ++y) {
    for (int x = 0; x < kWorldRoomsX; ++x) {
      const RoomId room{x, y};
      if (!walk.insideReached[RoomIndex(room)]) continue;
      for (int wall = 0; wall < kWallCount; ++wall) {
        const int state = map.Room(room).doors[wall];
        if ((state == kDoorPushBlock || state == kDoorShutter) && !(*open)[RoomIndex(room)][wall]) {
          (*open)[RoomIndex(room)][wall] = true;
          changed = true;
        }
      }
    }
  }
  return changed;
}

}  // namespace

bool HeroFits(const WorldMap& map, int x, int y) {
  // All doors start unopened, and with no gates, locked doors still show as open.
  const OpenDoors closed(kWorldRoomsX * kWorldRoomsY, std::array<bool, kWallCount>{});
  return WalkTiles(map, closed, nullptr).Fits(x, y);
}

WalkResult WalkWorld(const WorldMap& map, const WalkGates* gates) {
  OpenDoors open(kWorldRoomsX * kWorldRoomsY, std::array<bool, kWallCount>{});
  for (int i = 0; i < kWorldRoomsX * kWorldRoomsY; ++i) {
    for (int wall = 0; wall < kWallCount; ++wall) {
      // Rooms are indexed here as y*16+x. A door starts open if it is stored open, or if it was
      // unlocked while keys are counted.
      open[i][wall] = map.Room(RoomId{i % 16, i / 16}).doors[wall] == kDoorOpen ||
                      (gates != nullptr && gates->keysCounted && gates->unlocked[i][wall]);
    }
  }
  WalkResult walk;
  // Doors only change from closed to open, so the loop stops after at most one pass per door plus
  // one.
  do {
    walk = Walker(map, open, gates).Run();
  } while (OpenDoorsOfReachedRooms(map, walk, &open));
  for (int y = 0; y < kWorldRoomsY; ++y) {
    for (int x = 0; x < kWorldRoomsX; ++x) {
      const RoomRecord& record = map.Room(RoomId{x, y});
      if (!walk.Reached(RoomId{x, y}) || !record.dungeonFlag) continue;
      // Every locked door in each reached dungeon room is counted, whether or not the walk passed
      // through it.
      for (int32_t state : record.doors) walk.lockedDoorsMet += state == kDoorLocked ? 1 : 0;
    }
  }
  return walk;
}

WalkGates QuestBarriersBeside(const std::string& mapPath) {
  WalkGates gates;
  // With no file, getline fails at once and the gates come back with no barriers.
  std::ifstream quest(std::filesystem::path(mapPath).replace_extension(".quest"));
  std::string key;
  int x = 0, y = 0, c = 0, r = 0;
  for (std::string line; std::getline(quest, line);) {
    std::istringstream words(line);
    // Lines that lack five readable fields or do not start with "barrier" are skipped. Words after
    // the fifth field are ignored.
    if (!(words >> key >> x >> y >> c >> r) || key != "barrier") continue;
    if (x < 0 || x >= kWorldRoomsX || y < 0 || y >= kWorldRoomsY || c < 0 || c >= kRoomColumns || r < 0 ||
        r >= kRoomRows)
      continue;
    // Every listed barrier is set open, so the hero walks over it as floor.
    gates.barriers[CellIndex(RoomId{x, y}, c, r)] = kBarrierOpen;
  }
  return gates;
}

}  // namespace World
