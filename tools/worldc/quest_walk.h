// Proves that the quest can be finished: a hero who starts with the kit walks
// the world, takes every find, chest, prize and ware it reaches, opens
// barriers with the items they ask for and locked doors with its keys, and
// reaches the treasure whatever order it spends its keys in. Also checks the
// quest's objects one by one: where they stand, and the finds that may exist
// only once.
#pragma once

#include <string>
#include <vector>

#include "quest.h"
#include "wmap.h"

namespace World {

struct QuestProblem {
  RoomId room;
  std::string text;
};

// Every order of opening the locked doors is tried up to this many states;
// a world that needs more is refused as too tangled to prove.
inline constexpr int kMaxQuestStates = 4096;

std::vector<QuestProblem> ProveQuest(const WorldMap& map, const Quest& quest);

}  // namespace World
