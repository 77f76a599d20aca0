// QuestRules: which of the quest's objects a hero deals with, from where it
// stands and the way it faces, and the words that tell of a find. The hero's
// place is its box's top-left in world pixels (32 x 32, feet in the lower
// half, as its walk probes them). Plain functions over the QuestBook and the
// QuestState, so that every program reaches the same answer.
#pragma once

#include <cstddef>

#include "game/world/questbook.h"
#include "game/world/queststate.h"
#include "game/world/vec2.h"

namespace QuestRules {

constexpr int kNone = -1;
constexpr int kCellPixels = 32;

// The object's cell in map tiles.
int MapColumn(const QuestObject& object);
int MapRow(const QuestObject& object);
// Chests and people stand in a hero's way; signs are map tiles that do so
// themselves.
bool BlocksHeroes(QuestKind kind);

// The object on the cell just ahead of the hero's feet (a few pixels past
// them in `direction`) of one of the kinds a hero faces to use: chest, sign,
// person, barrier. kNone for none.
int FacedObject(const QuestBook& book, Vec2 heroAt, int direction);
// The first object not yet done of the kinds taken by touch (item, ware, and
// a prize once it has appeared) whose cell the hero's box overlaps (both boxes shrunk a little, as a
// pickup's touch). kNone for none.
int TouchedObject(const QuestBook& book, const QuestState& state, Vec2 heroAt);

// What a find gives, as a line reads it: "the boomerang", "6 bombs",
// "a heart container".
void DescribeFind(QuestItem item, int count, char* out, size_t size);

}  // namespace QuestRules
