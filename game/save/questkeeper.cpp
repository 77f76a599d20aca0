/*
 * Moves a quest's progress between a SaveGame and the live game. Start snapshots every room's door
 * states from the world map, then loads or resets m_save and, for a continued game, copies it into
 * the hero and, on the host, into the world and QuestState. Save and SaveOnFind go the other way:
 * TakeFrom clamps the hero's values into the file's ranges and, on the host, TakeQuestFrom gathers
 * doors, objects, rooms and tallies before WriteSlot. A ProgressMark summary is compared each
 * frame so that a find triggers one save. The door snapshot also answers the SaveWorld queries
 * used to check a save.
 */
#include "game/save/questkeeper.h"

#include <cstdio>

#include "game/hero/aveth.h"
#include "game/world/queststate.h"
#include "orvix/core/logging.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

constexpr int kSides = 4;

// Only a door the map has in one of these states can count as opened, the same test the save check
// applies to a file's door lines.
bool ClosedInMap(int state) {
  return state == DOOR_PUSH_BLOCK || state == DOOR_SHUTTER || state == DOOR_LOCKED;
}

template <typename T>
T Clamp(T value, T low, T high) {
  return value < low ? low : value > high ? high : value;
}

// The format's limits, which a value taken from the hero is kept within so
// that a save never fails its own checks.
constexpr float kMostHearts = 20.0f;
// These match the file reader's ranges for keys, dralms, tallies and return lines, so TakeFrom
// never builds a save ReadSaveText would reject.
constexpr int32_t kMostCounter = 999;
constexpr int32_t kMostTally = 9999999;
constexpr size_t kMostReturnPoints = 16;
// One pixel short of the world's far edge, the highest x and y a saved place can hold.
constexpr float kWorldWidthPixels = PraelRenderer::kMapWidth * PraelRenderer::kTileSize - 1.0f;
constexpr float kWorldHeightPixels =
    PraelRenderer::kWorldRoomsHigh * PraelRenderer::kRoomRows * PraelRenderer::kTileSize - 1.0f;

// The cast truncates toward zero, so a tile coordinate of 120.7 becomes 120.
SavedTile TileOf(Vec2 tile) { return {static_cast<int32_t>(tile.x), static_cast<int32_t>(tile.y)}; }
Vec2 VecOf(SavedTile tile) { return {static_cast<float>(tile.column), static_cast<float>(tile.row)}; }

}  // namespace

void QuestKeeper::Choose(const char* folder, int slot, bool newQuest, bool takeBackup) {
  // Choosing again in the same folder (GetFolder()) keeps it.
  if (folder != m_folder) std::snprintf(m_folder, sizeof m_folder, "%s", folder != nullptr ? folder : "");
  // Any slot outside 1 to kSlotCount becomes 0, which turns all keeping off.
  m_slot = slot >= 1 && slot <= kSlotCount ? slot : 0;
  m_newQuest = newQuest;
  m_takeBackup = takeBackup;
}

SlotStart QuestKeeper::Start(PraelRenderer* world, Aveth* hero, QuestState* state, bool host,
                             const char* playerName, char* message, size_t messageSize) {
  message[0] = '\0';
  m_world = world;
  m_state = state;
  // The snapshot comes before anything is loaded, so it holds the map's own doors; room r is
  // column r % kWorldRoomsWide, row r / kWorldRoomsWide.
  for (int room = 0; room < PraelRenderer::kRoomCount; ++room) {
    RoomRecord* record =
        world->GetRoomRecord(room % PraelRenderer::kWorldRoomsWide, room / PraelRenderer::kWorldRoomsWide);
    for (int side = 1; side <= kSides; ++side) m_mapDoors[room][side - 1] = *record->DoorOfSide(side);
  }
  // With no slot the snapshot is still taken, so the SaveWorld queries work, but nothing is loaded
  // or ever written.
  if (!IsKeeping()) return SlotStart::NewQuest;
  SlotStart start = SlotStart::NewQuest;
  if (m_newQuest) {
    // A new quest starts from a default SaveGame; the slot's file is untouched until the first
    // Save writes it.
    m_save = SaveGame();
    Logger().Log("QuestKeeper::Start: a new quest in slot %d", m_slot);
  } else {
    start = LoadSlot(m_folder, m_slot, *this, m_takeBackup, &m_save, message, messageSize);
  }
  if (start == SlotStart::TooNew || start == SlotStart::BackupOffered) {
    // A newer build's save is never overwritten, nor a backup the player
    // has not chosen for or against.
    m_slot = 0;
    return start;
  }
  // Only a Continued or FromBackup result is given to the hero and, on the host, the world; any
  // other result that gets here leaves them as they were.
  if (start == SlotStart::Continued || start == SlotStart::FromBackup) GiveTo(hero, host);
  // The quest's time counts on from the save's.
  state->questSeconds = m_save.questSeconds;
  // The current player's name replaces the saved one, cut to the field's size.
  std::snprintf(m_save.playerName, sizeof m_save.playerName, "%s", playerName);
  // What the hero finds from here on is saved.
  m_lastMark = MarkOf(*hero);
  return start;
}

bool QuestKeeper::Save(const Aveth& hero, bool host, const char* why) {
  // Nothing is written before Start, since m_world stays null until then.
  if (!IsKeeping() || m_world == nullptr) return false;
  TakeFrom(hero, host);
  // The mark is taken even when the write fails, so SaveOnFind does not try again every frame for
  // the same find.
  m_lastMark = MarkOf(hero);
  if (!WriteSlot(m_folder, m_slot, m_save)) {
    Logger().Log("QuestKeeper::Save: slot %d was not saved (%s)", m_slot, why);
    return false;
  }
  Logger().Log("QuestKeeper::Save: slot %d saved (%s)", m_slot, why);
  return true;
}

void QuestKeeper::SaveOnFind(const Aveth& hero, bool host) {
  // ProgressMark defines only a defaulted ==, hence the negation; building the mark walks every
  // room and quest object, each frame.
  if (IsKeeping() && m_world != nullptr && !(MarkOf(hero) == m_lastMark)) Save(hero, host, kOnFind);
}

template <typename Visit>
void QuestKeeper::VisitOpenedDoors(Visit visit) const {
  if (m_world == nullptr) return;
  for (int room = 0; room < PraelRenderer::kRoomCount; ++room) {
    const int column = room % PraelRenderer::kWorldRoomsWide;
    const int row = room / PraelRenderer::kWorldRoomsWide;
    RoomRecord* record = m_world->GetRoomRecord(column, row);
    for (int side = 1; side <= kSides; ++side) {
      // A door counts only if the map had it closed and the record now says DOOR_OPEN; a door the
      // map leaves open is never listed.
      if (ClosedInMap(m_mapDoors[room][side - 1]) && *record->DoorOfSide(side) == DOOR_OPEN)
        visit(column, row, side);
    }
  }
}

std::vector<SavedDoor> QuestKeeper::OpenedDoors() const {
  std::vector<SavedDoor> doors;
  VisitOpenedDoors([&doors](int column, int row, int side) { doors.push_back({column, row, side}); });
  return doors;
}

// An out-of-range room or side gives DOOR_NONE, which no check treats as a closed door.
int QuestKeeper::MapDoorState(int roomColumn, int roomRow, int side) const {
  if (roomColumn < 0 || roomColumn >= PraelRenderer::kWorldRoomsWide || roomRow < 0 ||
      roomRow >= PraelRenderer::kWorldRoomsHigh || side < 1 || side > kSides)
    return DOOR_NONE;
  return m_mapDoors[roomRow * PraelRenderer::kWorldRoomsWide + roomColumn][side - 1];
}

bool QuestKeeper::TileStandable(int column, int row) const {
  // Tiles come from layer 0 of the live world; anything off the map, or asked before Start, is not
  // standable.
  if (m_world == nullptr || column < 0 || column >= PraelRenderer::kMapWidth || row < 0 ||
      row >= PraelRenderer::kWorldRoomsHigh * PraelRenderer::kRoomRows)
    return false;
  return !m_world->TileBlocks(m_world->GetMapTile(column, row, 0), PraelRenderer::kBlocksAll);
}

size_t QuestKeeper::QuestObjectCount() const { return m_state != nullptr ? m_state->ObjectCount() : 0; }

QuestKeeper::ProgressMark QuestKeeper::MarkOf(const Aveth& hero) const {
  ProgressMark mark;
  mark.keys = hero.keys;
  mark.maxHealth = hero.maxHealth;
  mark.sword = hero.swordIndex;
  mark.boomerang = hero.boomerangIndex;
  // Only counts of opened doors and done objects go into the mark, so a find shows up as a larger
  // number.
  VisitOpenedDoors([&mark](int, int, int) { ++mark.openedDoors; });
  if (m_state != nullptr) {
    for (size_t object = 0; object < m_state->ObjectCount(); ++object)
      if (m_state->IsDone(object)) ++mark.objectsDone;
    mark.treasureTaken = m_state->treasureTaken;
  }
  return mark;
}

void QuestKeeper::TakeFrom(const Aveth& hero, bool host) {
  m_save.questSeconds = m_state->questSeconds;
  // Every value is clamped into the file's range; a living hero's sliver of health such as 0.1 is
  // raised to 0.25, the lowest the file accepts.
  m_save.maxHealth = Clamp(hero.maxHealth, 1.0f, kMostHearts);
  // A fallen hero stands up with all its health.
  m_save.health = hero.health > 0.0f ? Clamp(hero.health, 0.25f, m_save.maxHealth) : m_save.maxHealth;
  m_save.keys = Clamp(hero.keys, 0, kMostCounter);
  // Pending currency is folded in, so 995 shown plus 10 pending saves as 999.
  m_save.dralms = Clamp(hero.currency + hero.currencyPending, 0, kMostCounter);
  m_save.sword = Clamp(hero.swordIndex, -1, Aveth::kSwordCount - 1);
  m_save.boomerang = Clamp(hero.boomerangIndex, -1, Aveth::kBoomerangCount - 1);
  m_save.selectedItem = Clamp(hero.selectedItem, static_cast<int32_t>(Aveth::ITEM_BOOMERANG),
                              static_cast<int32_t>(Aveth::ITEM_ARROW));
  m_save.x = Clamp(hero.position.x, 0.0f, kWorldWidthPixels);
  m_save.y = Clamp(hero.position.y, 0.0f, kWorldHeightPixels);
  m_save.standUpTile = TileOf(hero.entranceTile);
  m_save.returnPoints.clear();
  // Only the newest 16 return points are kept, oldest first: with 20, indices 4 to 19 are written.
  const size_t first =
      hero.returnPoints.size() > kMostReturnPoints ? hero.returnPoints.size() - kMostReturnPoints : 0;
  for (size_t index = first; index < hero.returnPoints.size(); ++index)
    m_save.returnPoints.push_back(TileOf(hero.returnPoints[index]));
  if (host) TakeQuestFrom(*m_state);
}

void QuestKeeper::TakeQuestFrom(const QuestState& state) {
  m_save.openedDoors = OpenedDoors();
  m_save.objectsDone.clear();
  for (size_t object = 0; object < state.ObjectCount(); ++object)
    if (state.IsDone(object)) m_save.objectsDone.push_back(static_cast<int32_t>(object));
  m_save.roomsSeen.clear();
  for (int y = 0; y < QuestBook::kRoomsY; ++y)
    for (int x = 0; x < QuestBook::kRoomsX; ++x)
      if (state.WasRoomSeen(x, y)) m_save.roomsSeen.push_back({x, y});
  // Tallies are clamped so that a long game still writes a file within the reader's range.
  m_save.deaths = Clamp(state.deaths, 0, kMostTally);
  m_save.monstersBeaten = Clamp(state.monstersBeaten, 0, kMostTally);
  m_save.treasureTaken = state.treasureTaken;
}

void QuestKeeper::GiveTo(Aveth* hero, bool host) const {
  hero->maxHealth = m_save.maxHealth;
  hero->SetHealth(m_save.health);
  hero->keys = m_save.keys;
  hero->currency = m_save.dralms;
  // Zeroed because TakeFrom already added the pending amount into dralms.
  hero->currencyPending = 0;
  hero->swordIndex = m_save.sword;
  hero->boomerangIndex = m_save.boomerang;
  hero->selectedItem = m_save.selectedItem;
  hero->entranceTile = VecOf(m_save.standUpTile);
  hero->returnPoints.clear();
  for (const SavedTile& point : m_save.returnPoints) hero->returnPoints.push_back(VecOf(point));
  hero->SetPosition(Vec2(m_save.x, m_save.y));
  // A client stops here; the saved doors, objects, rooms and tallies are applied only to the
  // host's world.
  if (!host) return;
  for (const SavedDoor& door : m_save.openedDoors)
    *m_world->GetRoomRecord(door.roomColumn, door.roomRow)->DoorOfSide(door.side) = DOOR_OPEN;
  for (const int32_t object : m_save.objectsDone) m_state->MarkDone(static_cast<size_t>(object));
  for (const SavedRoom& room : m_save.roomsSeen) m_state->MarkRoomSeen(room.x, room.y);
  m_state->deaths = m_save.deaths;
  m_state->monstersBeaten = m_save.monstersBeaten;
  m_state->treasureTaken = m_save.treasureTaken;
}
