/*
 * Builds the hero with the swords and boomerangs it owns, turns each numbered event into one
 * private action, and writes and reads the hero's part of the network record. The constructor adds
 * the swords to the renderer's world, and the destructor releases every weapon through
 * ReleaseOwned. WriteState appends health, frames and the in-use boomerang's place after the
 * entity record. ReadState checks that place on a peeked copy before it reads anything. Snake uses
 * FindHero to locate heroes by uid.
 */
#include "game/hero/aveth.h"

#include <algorithm>
#include <cstring>

#include "game/hero/sword.h"
#include "game/net/net.h"
#include "game/render/rendprael.h"
#include "game/world/worldbounds.h"
#include "orvix/core/logging.h"
#include "orvix/memtrack/memtrack.h"

namespace {

// Where the boomerang's x and y lie in the state record.
constexpr uint32_t kBoomerangOffset = 44;

}  // namespace

int HeroWalkFrame(int facing) {
  switch (facing) {
    case DIR_UP:
      return 9;
    case DIR_DOWN:
      return 6;
    case DIR_LEFT:
      return 0;
    case DIR_RIGHT:
      return 3;
    // Any other value, DIR_NONE included, gives 0, the same start as DIR_LEFT.
    default:
      return 0;
  }
}

Aveth* FindHero(PraelRenderer* world, uint32_t heroUid) {
  if (world == nullptr) return nullptr;
  for (const Orvix::PtrListNode* node = world->GetEntities().Head(); node != nullptr; node = node->next) {
    Entity* entity = static_cast<Entity*>(node->value);
    // The isPlayer and uid tests run before the dynamic_cast. A player entity that is not an Aveth
    // is passed over, and the search goes on.
    if (entity == nullptr || !entity->isPlayer || entity->GetUID() != heroUid) continue;
    if (Aveth* hero = dynamic_cast<Aveth*>(entity)) return hero;
  }
  return nullptr;
}

Aveth::Aveth(const char*, Orvix::IInputHandler* inputHandler, NetConnection* connection,
             const char* spriteName)
    : Entity(connection), input(inputHandler) {
  // Each sword is given its level and this hero. With no renderer the swords are still made but
  // not added to any world.
  for (int level = 0; level < kSwordCount; ++level) {
    swords[level] = OX_NEW Sword(Sword::SpriteOf(level), inputHandler, connection, level, this);
    if (renderer != nullptr) renderer->AddEntity(swords[level], false);
  }
  CreateBoomerangs();

  SetName("Aveth");
  if (renderer != nullptr) sprite = renderer->GetSpriteType(spriteName != nullptr ? spriteName : "Aveth");
  speed = 175.0f;
  maxHealth = 3.0f;
  health = 3.0f;
  frameCount = 2.0f;
  baseFrame = 0;
  position = Vec2();
  state = STATE_PLAYING;
  isPlayer = true;
  contactDamages = false;
  netUpdated = false;
  ownedByWorld = false;  // the application keeps its heroes
}

Aveth::~Aveth() {
  // Each slot is nulled after its release, so the arrays keep no pointer to a deleted weapon.
  for (Sword*& sword : swords) {
    ReleaseOwned(sword);
    sword = nullptr;
  }
  for (Entity*& boomerang : boomerangs) {
    ReleaseOwned(boomerang);
    boomerang = nullptr;
  }
}

void Aveth::ReleaseOwned(Entity* owned) {
  if (owned == nullptr) return;
  // Only the world the hero was made in holds its weapons.
  if (renderer != nullptr && renderer == g_renderer) renderer->RemoveEntity(owned);
  OX_DELETE owned;
}

void Aveth::SendEvent(int event, EventParam* a, EventParam* b) {
  // A fallen hero does nothing until it stands up (or is placed).
  if (state == STATE_FALLEN && event != EV_PLACE) return;
  switch (event) {
    case EV_WALK_UP:
      Walk(DIR_UP);
      break;
    case EV_WALK_DOWN:
      Walk(DIR_DOWN);
      break;
    case EV_WALK_LEFT:
      Walk(DIR_LEFT);
      break;
    case EV_WALK_RIGHT:
      Walk(DIR_RIGHT);
      break;
    case EV_ATTACK:
      Attack();
      break;
    case EV_USE_ITEM:
      UseItem();
      break;
    case EV_STOP:
      moveDirection = DIR_NONE;
      break;
    case EV_PLACE:
      // A missing parameter places the hero at tile 0. PassEntrance runs after Place so that
      // entranceTile is taken from the new position.
      Place(a != nullptr ? a->i : 0, b != nullptr ? b->i : 0);
      PassEntrance(false);
      break;
    case EV_STAIRS_DOWN:
      StartStairsDown();
      break;
    case EV_STAIRS_UP:
      StartStairsUp();
      break;
    case EV_NEXT_ITEM:
      SelectNextItem();
      break;
    default:
      break;
  }
}

void Aveth::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  // Values outside DIR_UP to DIR_RIGHT leave baseFrame as it was.
  if (newDirection >= DIR_UP && newDirection <= DIR_RIGHT) baseFrame = HeroWalkFrame(newDirection);
}

// The hero sinks into the stairs going down and rises out of them coming up:
// only the top stairDepth rows are drawn, that much lower.
void Aveth::Draw(int roomX, int roomY) {
  if (sprite == nullptr || !visible || state == STATE_INACTIVE || renderer == nullptr) return;
  const int depth = static_cast<int>(stairDepth);
  const int x = static_cast<int>(position.x) - roomX * kRoomWidthPixels;
  // The offset (kTileSize - depth) lowers the sprite by exactly the rows left undrawn. At depth 0
  // it sits a whole tile lower and no rows are drawn.
  const int y = static_cast<int>(position.y) - roomY * kRoomHeightPixels + (kTileSize - depth) + kHudHeight;
  renderer->DrawSprite(sprite, SpriteFrame(), x, y, depth, -1);
}

void Aveth::PassEntrance(bool onStaircase) {
  entranceTile = TileOf(position);
  entranceOnStairs = onStaircase;
}

int32_t Aveth::FallCost(int32_t dralms) {
  // Traces: 100 dralms gives min(100, max(25, 5)) = 25; 12 gives max(3, 5) = 5; 3 gives min(3, 5)
  // = 3.
  if (dralms <= 0) return 0;
  return std::min(dralms, std::max(dralms / 4, kLeastFallCost));
}

Vec2 Aveth::NextReturnPoint() {
  // With no points the start tile is returned. Otherwise the last tile pushed comes back first, so
  // stairs taken down are unwound in reverse order.
  if (returnPoints.empty()) return Vec2(kStartTileX, kStartTileY);
  const Vec2 point = returnPoints.back();
  returnPoints.pop_back();
  return point;
}

void Aveth::SetHealth(float value) {
  health = value;
  if (health > maxHealth) health = maxHealth;
}

void Aveth::AddHealth(float amount) { SetHealth(health + amount); }

void Aveth::AddKey() {
  // The count is clamped after the increment, so keys stays at 999 however many are added.
  if (++keys > kMaxCounter) keys = kMaxCounter;
}

Entity* Aveth::GetBoomerangInUse() const {
  // A boomerangIndex of -1 or any other out-of-range index gives null rather than indexing the
  // array. A slot in range may itself be null.
  if (boomerangIndex < 0 || boomerangIndex >= kBoomerangCount) return nullptr;
  return boomerangs[boomerangIndex];
}

bool Aveth::WriteState(NetStream* stream) {
  if (!Entity::WriteState(stream)) return false;
  const Entity* boomerang = GetBoomerangInUse();
  // With no boomerang in use, the sentinel (-128, -128) is written; ReadState accepts it even
  // where InWorld would refuse it.
  const Vec2 boomerangAt = boomerang != nullptr ? boomerang->position : Vec2(kNoBoomerangAt, kNoBoomerangAt);
  // The write order must match ReadState's reads and the offset used there. The && chain stops at
  // the first failed write and returns false.
  return stream->WriteValue(health) && stream->WriteValue(maxHealth) && stream->WriteValue(baseFrame) &&
         stream->WriteValue(frame) && stream->WriteValue(frameCount) && stream->WriteValue(boomerangAt.x) &&
         stream->WriteValue(boomerangAt.y);
}

bool Aveth::ReadState(NetStream* stream) {
  if (stream == nullptr) return false;
  // A record cut short, or one placing the boomerang outside the world (other
  // than to say none is in use), changes nothing.
  uint8_t whole[kStateRecordBytes];
  // The whole record is copied with Peek, kStateRecordBytes long, so the boomerang place can be
  // judged before Entity::ReadState reads the same record from the stream.
  if (!stream->Peek(whole, sizeof whole)) return false;
  Vec2 sentAt;
  // Offset 44 is the 24-byte entity record plus health, maxHealth, baseFrame, frame and frameCount
  // at 4 bytes each. memcpy reads the floats out of the byte buffer without an unaligned access.
  std::memcpy(&sentAt.x, whole + kBoomerangOffset, sizeof sentAt.x);
  std::memcpy(&sentAt.y, whole + kBoomerangOffset + sizeof sentAt.x, sizeof sentAt.y);
  if (!InWorld(sentAt) && sentAt != Vec2(kNoBoomerangAt, kNoBoomerangAt)) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "Aveth::ReadState: record of %u refused: boomerang at (%f, %f)", uid, static_cast<double>(sentAt.x),
        static_cast<double>(sentAt.y));
    return false;
  }
  if (!Entity::ReadState(stream)) return false;
  Vec2 boomerangAt;
  // The reads mirror WriteState's order. The boomerang place goes into a local, not into the
  // boomerang, until the check below.
  if (!stream->ReadValue(health) || !stream->ReadValue(maxHealth) || !stream->ReadValue(baseFrame) ||
      !stream->ReadValue(frame) || !stream->ReadValue(frameCount) || !stream->ReadValue(boomerangAt.x) ||
      !stream->ReadValue(boomerangAt.y))
    return false;
  // The server moves its boomerangs itself; a client shows them where the
  // server says they are.
  Entity* boomerang = GetBoomerangInUse();
  if (!IsServer() && boomerang != nullptr) boomerang->SetPosition(boomerangAt);
  return true;
}
