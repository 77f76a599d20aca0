/*
 * Implements the base Entity. Tick runs its timers, animation, flashing and pushes each frame, and
 * Move and SetPosition keep tile and room in step with the position. Walkability and room checks
 * go through the renderer's map. The 24-byte state record is what peers exchange, and the
 * interpolation track is what a replica is shown from. SetTile and SetRoom set their values
 * directly. Dead announces a death from the server once and sets state 0, after which Draw shows
 * nothing.
 */
#include "game/world/entity.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/net/net.h"
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "game/render/rendprael.h"
#include "game/world/entityref.h"
#include "game/world/entitytypes.h"
#include "game/world/pickup.h"
#include "orvix/core/logging.h"
#include "orvix/core/orvix.h"
#include "orvix/memtrack/memtrack.h"

namespace {

// The 24-byte state record as it lies on the wire.
struct StateRecord {
  uint32_t uid;
  int32_t typeId;
  float x;
  float y;
  int32_t direction;
  uint8_t hostile;
  // The record's {} initializer in WriteState zeroes this padding, so it goes out as zeros, and
  // the assert pins the layout to kStateRecordBytes.
  uint8_t padding[3];
};
static_assert(sizeof(StateRecord) == Entity::kStateRecordBytes);

void Log(const char* format, float a, float b) {
  Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(format, a, b);
}

}  // namespace

// Any other direction, DIR_NONE included, gives a zero offset.
Vec2 DirectionOffset(int direction, float distance) {
  switch (direction) {
    case DIR_UP:
      return {0.0f, -distance};
    case DIR_DOWN:
      return {0.0f, distance};
    case DIR_LEFT:
      return {-distance, 0.0f};
    case DIR_RIGHT:
      return {distance, 0.0f};
    default:
      return {};
  }
}

int ReverseDirection(int direction) {
  switch (direction) {
    case DIR_UP:
      return DIR_DOWN;
    case DIR_DOWN:
      return DIR_UP;
    case DIR_LEFT:
      return DIR_RIGHT;
    case DIR_RIGHT:
      return DIR_LEFT;
    default:
      return DIR_NONE;
  }
}

// Only the tile codes listed count as walkable, and any other code blocks.
bool IsWalkableTile(unsigned tile) {
  switch (tile) {
    case 0x00:
    case 0x09:
    case 0x0A:
    case 0x10:
    case 0x12:
    case 0x19:
    case 0x20:
    case 0x40:
    case 0xA0:
    case 0xA1:
      return true;
    default:
      return false;
  }
}

Entity::Entity(NetConnection* connection) : renderer(g_renderer), net(connection) {}

Entity::~Entity() { EntityRefBase::ClearAll(this); }

Vec2 Entity::TileOf(Vec2 point) {
  // The point is shifted 16 pixels right and down, then floored rather than truncated, so a point
  // left of or above the origin falls into tile -1, not 0.
  return {std::floor((point.x + 16.0f) / kTileSize), std::floor((point.y + 16.0f) / kTileSize)};
}

Vec2 Entity::RoomOfTile(Vec2 tileOfPoint) {
  return {std::floor(tileOfPoint.x / kRoomWidthTiles), std::floor(tileOfPoint.y / kRoomHeightTiles)};
}

void Entity::UpdateTileAndRoom() {
  tile = TileOf(position);
  room = RoomOfTile(tile);
}

// Zero when the engine is not running, which makes the AlignX and AlignY step zero.
float Entity::FrameTime() { return Orvix::g_orvix ? Orvix::g_orvix->GetTimeKey() : 0.0f; }

bool Entity::IsServer() const { return net != nullptr && net->IsServer(); }

void Entity::SetName(const char* newName) {
  std::snprintf(name, sizeof name, "%s", newName != nullptr ? newName : "");
}

void Entity::Tick(float seconds) {
  stateTime += seconds;
  if (busyTime != 0.0f) {
    busyTime -= seconds;
    if (busyTime < 0.0f) busyTime = 0.0f;
  }
  UpdateTileAndRoom();
  // The frame advances only on a Tick after animateNow was set, and clearing the flag makes each
  // request count once.
  if (animateNow) {
    // The frame restarts at 0 rather than wrapping, so a late frame never
    // skips the first picture of the cycle.
    frame += seconds * frameRate;
    if (frame >= frameCount) frame = 0.0f;
    animateNow = false;
  }
  if (flashing) {
    visible = !visible;
    // A flashTime of -1 flashes until something else stops it. Otherwise the countdown ends the
    // flash and leaves the entity visible.
    if (flashTime != -1.0f) {
      flashTime -= seconds;
      if (flashTime < 0.0f) {
        flashing = false;
        flashTime = 0.0f;
        visible = true;
      }
    }
  }
  // Interpolated replicas take their position from the track, so only entities moved locally are
  // pushed.
  if (!interpolated) PushStep();
}

void Entity::Draw(int roomX, int roomY) {
  // State 0, set by Dead, and awaitingState, set for a stale replica, hide the entity just as
  // visible does.
  if (sprite == nullptr || !visible || awaitingState || state == 0 || renderer == nullptr) return;
  const int x = static_cast<int>(position.x) - roomX * kRoomWidthPixels;
  const int y = static_cast<int>(position.y) - roomY * kRoomHeightPixels + kHudHeight;
  renderer->DrawSprite(sprite, SpriteFrame(), x, y, -1, -1);
}

// Frame and base frame may come from the peer's record. One that no sprite
// has (not a number, negative, or so large that the sum would overflow) gives
// -1, which the renderer draws as nothing.
int Entity::SpriteFrame() const {
  constexpr float kLargestFrame = 65536.0f;
  // For example, frame 2.7 with baseFrame 10 draws picture 12, and a NaN frame fails both
  // comparisons and gives -1.
  if (!(frame >= 0.0f && frame < kLargestFrame) || baseFrame < 0 ||
      baseFrame > static_cast<int32_t>(kLargestFrame))
    return -1;
  return static_cast<int>(frame) + baseFrame;
}

void Entity::Move(Vec2 delta) {
  position += delta;
  UpdateTileAndRoom();
}

void Entity::SetPosition(Vec2 newPosition) {
  position = newPosition;
  UpdateTileAndRoom();
}

void Entity::SetTile(Vec2 newTile) {
  tile = newTile;
  // The room is not recomputed here, unlike in SetPosition.
  position = newTile * static_cast<float>(kTileSize);
}

void Entity::SetRoom(float x, float y) { room = Vec2(x, y); }

void Entity::SetRoom(Vec2 newRoom) { room = newRoom; }

void Entity::SetState(int newState) {
  state = newState;
  stateTime = 0.0f;
}

void Entity::ChangeState(int bits) {
  if (bits > 0) {
    state |= bits;
  } else if (bits < 0) {
    // A negative value toggles the bits of its magnitude rather than clearing them: with state 6,
    // -2 gives 4, but with state 4 it gives 6.
    state ^= -bits;
  }
}

void Entity::TakeDamage(float amount, int, int) {
  // Zero or negative amounts change nothing, and the other two arguments are not used here.
  if (amount > 0.0f) health -= amount;
}

void Entity::Dead() {
  // Only the server sends MSG_DEATH, and only for an entity not yet dead, so effects that preset
  // dead never send it.
  if (IsServer() && !dead) {
    NetMessage message(MSG_DEATH);
    message.stream.WriteValue(uid);
    net->Send(message);
  }
  removed = true;
  visible = false;
  dead = true;
  state = 0;
}

bool Entity::IsWalkable(Vec2 point) {
  if (renderer == nullptr) return false;
  const int column = static_cast<int>(point.x / kTileSize);
  const int row = static_cast<int>(point.y / kTileSize);
  return IsWalkableTile(renderer->GetMapTile(column, row, 0));
}

bool Entity::IsInRoom(Vec2 point) {
  const float tx = (point.x + 2.0f) / kTileSize;
  const float ty = (point.y + 16.0f) / kTileSize;
  const int left = static_cast<int>(room.x * kRoomWidthTiles + 1);
  const int right = static_cast<int>(room.x * kRoomWidthTiles + 15);
  const int top = static_cast<int>(room.y * kRoomHeightTiles + 1);
  const int bottom = static_cast<int>(room.y * kRoomHeightTiles + 10);
  return left <= tx && tx <= right && top <= ty && ty <= bottom;
}

// A push travels at most 16 pixels a frame, one pixel at a time, and ends at
// the last good pixel before a blocked tile or a room edge.
void Entity::PushStep() {
  if (pushDirection == DIR_NONE || pushDistance <= 0) {
    pushDistance = 0;
    pushDirection = DIR_NONE;
    return;
  }
  // For example, a pushDistance of 40 moves 16, 16 and 8 pixels over three Ticks.
  int steps = 16;
  if (pushDistance < 16) {
    steps = pushDistance;
    pushDistance = 0;
  } else {
    pushDistance -= 16;
  }
  // The hero, matched by name without regard to case, is left out of the log below.
  const bool isHero = strcasecmp(name, "aveth") == 0;
  for (int i = 0; i < steps; ++i) {
    Vec2 next = position;
    bool sameRoom;
    switch (pushDirection) {
      case DIR_UP:
      case DIR_DOWN:
        next.y += pushDirection == DIR_UP ? -1.0f : 1.0f;
        sameRoom =
            static_cast<int>(next.y / kRoomHeightPixels) == static_cast<int>(position.y / kRoomHeightPixels);
        break;
      case DIR_LEFT:
      case 5:
      case 7:
        next.x -= 1.0f;
        // Left moves test the room with x shifted by 16 pixels, and right moves test it without
        // the shift.
        sameRoom = static_cast<int>((next.x + 16.0f) / kRoomWidthPixels) ==
                   static_cast<int>((position.x + 16.0f) / kRoomWidthPixels);
        break;
      case DIR_RIGHT:
      case 4:
      case 6:
        next.x += 1.0f;
        sameRoom =
            static_cast<int>(next.x / kRoomWidthPixels) == static_cast<int>(position.x / kRoomWidthPixels);
        break;
      default:
        sameRoom = false;
        break;
    }
    // A room edge or a blocked pixel ends the whole push, and the rest of the distance is dropped.
    if (!sameRoom || !IsWalkable(next)) {
      pushDistance = 0;
      pushDirection = DIR_NONE;
      return;
    }
    if (!isHero && (next.x <= 32.0f || next.y <= 32.0f)) Log("BAD PUSH: %f, %f", next.x, next.y);
    SetPosition(next);
  }
}

bool Entity::IsStaleReplica() const {
  // Stale means a remote non-player entity that has had no network update and is not in the local
  // hero's room.
  if (!remote || isPlayer || netUpdated || renderer == nullptr) return false;
  const Entity* localHero = renderer->GetLocalHero();
  return localHero != nullptr && localHero->room != room;
}

bool Entity::IsWeaponTarget() const {
  return !isPlayer && !notHittable && !isPickup && (hostile || typeId == TYPE_PUSHBLOCK);
}

void Entity::StepTile(int stepDirection) {
  const Vec2 from = TileOf(position);
  Vec2 to = from;
  Vec2 next = position;
  bool sameRoom;
  switch (stepDirection) {
    case DIR_UP:
    case DIR_DOWN:
      to.y += stepDirection == DIR_UP ? -1.0f : 1.0f;
      // The moved axis snaps to the grid of the destination tile while the other keeps its pixel
      // value. The step is skipped if it leaves the room or lands on a blocked tile.
      next.y = to.y * kTileSize;
      sameRoom = std::floor(to.y / kRoomHeightTiles) == std::floor(from.y / kRoomHeightTiles);
      break;
    case DIR_LEFT:
    case DIR_RIGHT:
      to.x += stepDirection == DIR_LEFT ? -1.0f : 1.0f;
      next.x = to.x * kTileSize;
      sameRoom = std::floor(to.x / kRoomWidthTiles) == std::floor(from.x / kRoomWidthTiles);
      break;
    default:
      return;
  }
  if (sameRoom && IsWalkable(next)) SetPosition(next);
}

namespace {

// Moves `coordinate` toward the nearest multiple of `grid` by `step`, never
// past the grid line; exact halves go forward.
int AlignCoordinate(float coordinate, int grid, float step) {
  const int cell = static_cast<int>(coordinate) / grid;
  const float offset = coordinate - static_cast<float>(cell * grid);
  float value;
  // With grid 16 and step 4, 21 moves to 17, 27 to 31, and 18 stops at 16. At 24, exactly half, it
  // goes forward to 28.
  if (offset < static_cast<float>(grid / 2)) {
    value = std::fmax(coordinate - step, static_cast<float>(cell * grid));
  } else {
    value = std::fmin(coordinate + step, static_cast<float>((cell + 1) * grid));
  }
  return static_cast<int>(value);
}

}  // namespace

int Entity::AlignX(int grid) { return AlignCoordinate(position.x, grid, 2.0f * speed * FrameTime()); }

int Entity::AlignY(int grid) { return AlignCoordinate(position.y, grid, 2.0f * speed * FrameTime()); }

bool Entity::WriteState(NetStream* stream) {
  if (stream == nullptr) return false;
  StateRecord record{};
  record.uid = uid;
  record.typeId = typeId;
  record.x = position.x;
  record.y = position.y;
  record.direction = direction;
  record.hostile = hostile ? 1 : 0;
  // The record goes to the stream as raw bytes in this machine's layout and byte order.
  return stream->Write(&record, sizeof record);
}

bool Entity::ReadState(NetStream* stream) {
  if (stream == nullptr) return false;
  StateRecord record{};
  // A record cut short by its message is not applied at all.
  if (!stream->Read(&record, sizeof record)) return false;
  // Only position and direction are taken from the record, and the position is set without
  // SetPosition, so tile and room follow on the next Tick. A type or uid that differs from this
  // entity's is logged and left unapplied.
  position = Vec2(record.x, record.y);
  direction = record.direction;
  SetDirection(record.direction);
  auto& logger = Orvix::CSingleton<Orvix::COrvixLogger>::Instance();
  if (record.typeId != typeId) logger.Log("type modification error! %d", record.typeId);
  if (record.uid != uid) logger.Log("UID modification error! %d", static_cast<int>(record.uid));
  return true;
}

Pickup* Entity::SpawnPickup(int kind) {
  // Each call returns a new object. Any kind not listed gives a Dralm built with 1.
  switch (kind) {
    case PICKUP_DRALM_FIVE:
      return OX_NEW Dralm(5, net, renderer);
    case PICKUP_HEART:
      return OX_NEW Heart(net, renderer);
    case PICKUP_KEY:
      return OX_NEW Key(net, renderer);
    default:
      return OX_NEW Dralm(1, net, renderer);
  }
}

void Entity::AddReplicaState(double stateTick, double displayTick) {
  // The first state after a pause is a new start, not a walk from the old place.
  if (awaitingState || track.IsStaleAt(displayTick)) track.Clear();
  // The current position is what gets recorded, so the received state must be applied, as
  // ReadState does, before this call.
  track.Add(stateTick, position);
  interpolated = true;
  awaitingState = false;
}

void Entity::ShowReplicaAt(double displayTick) {
  if (!interpolated || track.Empty()) return;
  SetPosition(track.At(displayTick));
  // A non-player replica whose track has gone stale is hidden by Draw until its next state
  // arrives.
  if (!isPlayer && track.IsStaleAt(displayTick)) awaitingState = true;
}

Vec2 Entity::PlaceSeen(double lookBackTicks) const {
  if (lookBackTicks <= 0.0 || track.Empty()) return position;
  // Looks back from the newest recorded tick, not from the display tick.
  return track.At(track.NewestTick() - lookBackTicks);
}

// Whole pixels as the int conversion would give them, kept in float so that a
// position far outside any world (a damaged record) cannot overflow an int.
bool Collide(Entity* a, Entity* b, int inset) { return Collide(a, b, b->GetPosition(), inset); }

bool Collide(Entity* a, Entity* b, Vec2 pb, int inset) {
  const Vec2 pa = a->GetPosition();
  const float aLeft = std::trunc(pa.x) + static_cast<float>(inset);
  const float aTop = std::trunc(pa.y) + static_cast<float>(inset);
  const float aRight = std::trunc(pa.x) + static_cast<float>(a->width - inset);
  const float aBottom = std::trunc(pa.y) + static_cast<float>(a->height - inset);
  const float bLeft = std::trunc(pb.x) + static_cast<float>(inset);
  const float bTop = std::trunc(pb.y) + static_cast<float>(inset);
  const float bRight = std::trunc(pb.x) + static_cast<float>(b->width - inset);
  const float bBottom = std::trunc(pb.y) + static_cast<float>(b->height - inset);
  // Edges that only touch do not collide: a at x 0 and b at x 16, both 16 wide, give aRight 16 >=
  // bLeft 16. An inset shrinks both boxes by that much on each side, and pb lets b be tested at a
  // place other than its own.
  return !(aTop >= bBottom || bTop >= aBottom || aLeft >= bRight || bLeft >= aRight);
}
