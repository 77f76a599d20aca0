/*
 * Proves that a compiled map's quest can be finished. ProveQuest first checks where objects stand
 * and that one-of-a-kind finds occur once, and runs QuestProver only when those checks pass. The
 * prover gathers the locked doors of dungeon rooms and searches depth first over sets of opened
 * doors. For each set, Walk repeats WalkWorld, opening every barrier whose item is held, until
 * nothing changes, and Collect totals what the reached objects give. Leftover keys open further
 * reached doors; a set with nothing to open and no treasure is reported as a dead end, and
 * afterwards every object must have been reached on some route.
 */
#include "quest_walk.h"

#include <set>

#include "tile_rules.h"
#include "world_walk.h"

namespace World {

namespace {

struct LockedDoor {
  RoomId room;
  int wall = 0;
};

std::string CellText(const QuestObject& object) {
  return std::string("the ") + QuestObjectKindName(object.kind) + " at (" + std::to_string(object.c) + ", " +
         std::to_string(object.r) + ")";
}

// Row-major index into the whole map: rows stack rooms of kRoomRows and columns line up rooms of
// kRoomColumns. With 16-column rooms, cell (2, 3) of room (1, 0) is row 3, column 18. dc and dr
// step to a neighbouring cell.
int MapCell(const QuestObject& object, int dc = 0, int dr = 0) {
  return (object.room.y * kRoomRows + object.r + dr) * kMapColumns + object.room.x * kRoomColumns + object.c +
         dc;
}

// Reads layer 0 only. A cell counts as floor when all four of its quadrants are free to a hero.
bool TileIsFloor(const WorldMap& map, const QuestObject& object, int dc = 0, int dr = 0) {
  const uint8_t tile = map.RoomTile(0, object.room, object.c + dc, object.r + dr);
  for (int quadrant = 0; quadrant < 4; ++quadrant) {
    if (!HeroQuadrantFree(tile, quadrant)) return false;
  }
  return true;
}

// The hero stands on the object's cell or beside it (chests, signs and people
// are faced from the next cell).
bool ObjectReached(const WalkResult& walk, const QuestObject& object) {
  static constexpr int kAround[5][2] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& step : kAround) {
    const int cell = MapCell(object) + step[1] * kMapColumns + step[0];
    if (cell >= 0 && cell < kLayerBytes && walk.cellsReached[cell]) return true;
  }
  return false;
}

// What a hero holds after one walk.
struct Holdings {
  int keys = 0;
  int dralms = 0;
  std::set<QuestItem> items;
  std::vector<bool> reached;  // by object
};

void Take(QuestItem item, int count, Holdings* held) {
  // Keys and dralms add up their counts. Every item, counted or not, also enters items, which is
  // the set barriers test.
  if (item == QuestItem::kKey) held->keys += count;
  if (item == QuestItem::kDralms) held->dralms += count;
  held->items.insert(item);
}

class QuestProver {
 public:
  QuestProver(const WorldMap& map, const Quest& quest) : map_(map), quest_(quest) {
    for (int i = 0; i < kWorldRoomsX * kWorldRoomsY; ++i) {
      const RoomId room{i % kWorldRoomsX, i / kWorldRoomsX};
      if (!map.Room(room).dungeonFlag) continue;  // doors outside dungeons are the validator's
      for (int wall = 0; wall < kWallCount; ++wall) {
        if (map.Room(room).doors[wall] == kDoorLocked) doors_.push_back(LockedDoor{room, wall});
      }
    }
    // everReached_ gathers, across every searched set of doors, which objects some walk reached.
    everReached_.assign(quest.objects.size(), false);
  }

  void Prove(std::vector<QuestProblem>* problems) {
    // Past 64 locked doors the proof is refused outright, before any walk.
    if (doors_.size() > 64) {
      problems->push_back({RoomId{}, "more than 64 locked doors: too many to prove every order of keys"});
      return;
    }
    Search(std::vector<bool>(doors_.size(), false), problems);
    // The problems->empty() test ends the loop at the first unreached object, and skips the loop
    // entirely when the search already failed.
    for (size_t i = 0; i < quest_.objects.size() && problems->empty(); ++i) {
      if (!everReached_[i])
        problems->push_back({quest_.objects[i].room, "no hero reaches " + CellText(quest_.objects[i])});
    }
  }

 private:
  // Depth first over the sets of opened locked doors; stops at the first dead
  // end short of the treasure.
  void Search(const std::vector<bool>& opened, std::vector<QuestProblem>* problems) {
    // seen_ holds each set once, so a set reached by opening the same doors in another order is
    // walked only once.
    if (!problems->empty() || !seen_.insert(opened).second) return;
    if (seen_.size() > static_cast<size_t>(kMaxQuestStates)) {
      problems->push_back({RoomId{}, "more than 4096 orders of opening locked doors: too many to prove"});
      return;
    }
    WalkResult walk;
    const Holdings held = Walk(opened, &walk);
    for (size_t i = 0; i < held.reached.size(); ++i) everReached_[i] = everReached_[i] || held.reached[i];
    // Past the treasure the search goes on opening doors: every other object
    // must still be reached on some route.
    const bool treasure = held.items.count(QuestItem::kTreasure) > 0;
    // Each opened door has used one key. With 3 keys found and 2 doors opened, keysLeft is 1, so
    // each branch below opens one more door.
    int keysLeft = held.keys;
    for (bool open : opened) keysLeft -= open ? 1 : 0;
    bool moved = false;
    for (size_t i = 0; i < doors_.size() && keysLeft > 0; ++i) {
      const RoomId room = doors_[i].room;
      // Only a shut door in a room that this walk reached can be opened. Each such door starts its
      // own branch with one more door open.
      if (opened[i] || !walk.roomsReached[room.y * kWorldRoomsX + room.x]) continue;
      std::vector<bool> next = opened;
      next[i] = true;
      moved = true;
      Search(next, problems);
    }
    // A dead end is a set where no door could be opened and no treasure is held. Sets that hold
    // the treasure end quietly.
    if (!moved && !treasure && problems->empty()) problems->push_back({RoomId{}, DeadEndText(opened, held)});
  }

  std::string DeadEndText(const std::vector<bool>& opened, const Holdings& held) const {
    std::string text = "the treasure cannot be reached after opening";
    bool any = false;
    for (size_t i = 0; i < doors_.size(); ++i) {
      if (!opened[i]) continue;
      text += std::string(any ? "," : "") + " room (" + std::to_string(doors_[i].room.x) + ", " +
              std::to_string(doors_[i].room.y) + ") " + WallName(doors_[i].wall);
      any = true;
    }
    if (!any) text += " no locked door";
    return text + " with " + std::to_string(held.keys) + " key(s) found";
  }

  // Walks with these doors unlocked, opening barriers as their items are
  // found, until nothing more opens.
  Holdings Walk(const std::vector<bool>& opened, WalkResult* walk) const {
    WalkGates gates;
    gates.keysCounted = true;
    gates.unlocked.assign(kWorldRoomsX * kWorldRoomsY, std::array<bool, kWallCount>{});
    for (size_t i = 0; i < doors_.size(); ++i) {
      if (opened[i])
        gates.unlocked[doors_[i].room.y * kWorldRoomsX + doors_[i].room.x][doors_[i].wall] = true;
    }
    for (const QuestObject& object : quest_.objects) {
      // Every barrier starts closed on each walk, whatever earlier walks opened.
      if (object.kind == QuestObjectKind::kBarrier) gates.barriers[MapCell(object)] = kBarrierClosed;
    }
    // Barriers only ever go from closed to open and there are finitely many, so the loop ends. The
    // walk left in *walk is the one that matches the returned holdings.
    while (true) {
      *walk = WalkWorld(map_, &gates);
      const Holdings held = Collect(*walk);
      bool changed = false;
      for (const QuestObject& object : quest_.objects) {
        if (object.kind != QuestObjectKind::kBarrier || gates.barriers[MapCell(object)] != kBarrierClosed)
          continue;
        if (held.items.count(object.item) == 0) continue;
        gates.barriers[MapCell(object)] = kBarrierOpen;
        changed = true;
      }
      if (!changed) return held;
    }
  }

  Holdings Collect(const WalkResult& walk) const {
    Holdings held;
    // Holdings are rebuilt from the kit on every call, never carried over from an earlier walk.
    for (const KitEntry& entry : quest_.kit) Take(entry.item, entry.count, &held);
    held.reached.assign(quest_.objects.size(), false);
    for (size_t i = 0; i < quest_.objects.size(); ++i) {
      const QuestObject& object = quest_.objects[i];
      bool reached = ObjectReached(walk, object);
      // A prize waits for the room's monsters to be beaten, in its middle.
      if (object.kind == QuestObjectKind::kPrize) reached = reached && walk.Reached(object.room);
      held.reached[i] = reached;
      // Only chests, finds and prizes give their item here. Signs, people, guardians and barriers
      // give nothing, and wares are bought below.
      if (reached && (object.kind == QuestObjectKind::kChest || object.kind == QuestObjectKind::kItem ||
                      object.kind == QuestObjectKind::kPrize))
        Take(object.item, object.count, &held);
    }
    // Wares are bought with the dralms found, in the order they are listed.
    for (size_t i = 0; i < quest_.objects.size(); ++i) {
      const QuestObject& object = quest_.objects[i];
      // Buying after all finds lets dralms from any chest pay. A ware too dear when its turn comes
      // is skipped: with 30 dralms and wares at 20 then 15, only the first is bought.
      if (object.kind != QuestObjectKind::kWare || !held.reached[i] || object.price > held.dralms) continue;
      held.dralms -= object.price;
      Take(object.item, object.count, &held);
    }
    return held;
  }

  // map_ and quest_ are references, so the prover must not outlive the map and quest it was built
  // from.
  const WorldMap& map_;
  const Quest& quest_;
  std::vector<LockedDoor> doors_;
  std::set<std::vector<bool>> seen_;
  std::vector<bool> everReached_;
};

// Where each object stands, and the finds there may be only one of.
void CheckObjects(const WorldMap& map, const Quest& quest, std::vector<QuestProblem>* problems) {
  // Guardian rooms are gathered first, so the treasure check does not depend on the order in which
  // objects are listed.
  std::set<int> guardianRooms;
  for (const QuestObject& object : quest.objects) {
    if (object.kind == QuestObjectKind::kGuardian)
      guardianRooms.insert(object.room.y * kWorldRoomsX + object.room.x);
  }
  int treasures = 0;
  std::set<QuestItem> single;
  // Seeding with the kit makes a sword in the kit and another in the world count as a duplicate.
  for (const KitEntry& entry : quest.kit) single.insert(entry.item);
  for (const QuestObject& object : quest.objects) {
    const std::string where = CellText(object);
    switch (object.kind) {
      // Signs and barriers get no placement checks. A guardian's room must be a dungeon room, and
      // all four of its 2 x 2 cells must be floor.
      case QuestObjectKind::kSign:
      case QuestObjectKind::kBarrier:
        continue;
      case QuestObjectKind::kGuardian:
        if (!map.Room(object.room).dungeonFlag)
          problems->push_back({object.room, where + " is not in a dungeon room"});
        if (!TileIsFloor(map, object) || !TileIsFloor(map, object, 1, 0) || !TileIsFloor(map, object, 0, 1) ||
            !TileIsFloor(map, object, 1, 1))
          problems->push_back({object.room, where + " does not stand on 2 x 2 floor cells"});
        continue;
      default:
        break;
    }
    if (!TileIsFloor(map, object))
      problems->push_back({object.room, where + " does not stand on a floor cell"});
    // A person has no item, so the item rules below stop here.
    if (object.kind == QuestObjectKind::kPerson) continue;
    if (object.item == QuestItem::kTreasure) {
      ++treasures;
      if (object.kind != QuestObjectKind::kPrize ||
          guardianRooms.count(object.room.y * kWorldRoomsX + object.room.x) == 0)
        problems->push_back({object.room, "the treasure is not the prize of a guardian's room"});
    }
    // Keys, bombs, dralms and hearts may appear any number of times.
    const bool once = object.item == QuestItem::kSword || object.item == QuestItem::kTreasure ||
                      object.item == QuestItem::kBoomerang || object.item == QuestItem::kFire ||
                      object.item == QuestItem::kBow;
    if (once && !single.insert(object.item).second)
      problems->push_back(
          {object.room, std::string("a second ") + QuestItemName(object.item) + " in " + where});
  }
  if (treasures == 0) problems->push_back({RoomId{}, "the world holds no treasure: the quest has no end"});
}

}  // namespace

std::vector<QuestProblem> ProveQuest(const WorldMap& map, const Quest& quest) {
  std::vector<QuestProblem> problems;
  CheckObjects(map, quest, &problems);
  // Placement problems return here, so the prover only runs when every object passed CheckObjects.
  if (!problems.empty()) return problems;
  QuestProver(map, quest).Prove(&problems);
  return problems;
}

}  // namespace World
