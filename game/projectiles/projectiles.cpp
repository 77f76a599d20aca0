// What every projectile shares: the heroes it knows, its construction, the
// edge of the room, the straight flight and the rules of shields.
#include "game/projectiles/projectiles.h"

#include <algorithm>
#include <cmath>

#include "game/hero/aveth.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "game/world/hitreport.h"

// Takes one reference per hero uid from 0 to kHeroCount - 1 through FindHero; with a null world no
// lookup runs and every slot keeps its default.
Projectile::Projectile(PraelRenderer* world) {
  if (world == nullptr) return;
  // Heroes who join later are not seen by projectiles already in flight.
  for (uint32_t heroUid = 0; heroUid < kHeroCount; ++heroUid) heroes[heroUid] = FindHero(world, heroUid);
}

// The range check guards the array: uid -1 or uid 2 gives null rather than reading outside it.
Aveth* Projectile::GetHero(int heroUid) const {
  return heroUid >= 0 && heroUid < kHeroCount ? heroes[heroUid].Get() : nullptr;
}

namespace projectile_rules {

bool OutsideMargins(Vec2 position, const EdgeMargins& margins) {
  // Floor keeps the local coordinate in [0, room size) even for negative positions: x = -10 gives
  // floor(-10 / width) = -1, so localX = width - 10, not -10.
  const float localX =
      position.x - std::floor(position.x / Entity::kRoomWidthPixels) * Entity::kRoomWidthPixels;
  const float localY =
      position.y - std::floor(position.y / Entity::kRoomHeightPixels) * Entity::kRoomHeightPixels;
  return localX < margins.left || localX > margins.right || localY < margins.top || localY > margins.bottom;
}

// A hero faces the projectile when his direction is the reverse of its flight, for example a hero
// looking down at a rock flying up.
bool Faces(const Entity& hero, int direction) { return hero.direction == ReverseDirection(direction); }

bool IsSwinging(const Aveth& hero) { return hero.swingTime > 0.0f; }

// All three must hold. A shield of 2 stops a blow of 2 but not one of 3, and any swing lets the
// blow through.
bool ShieldBlocks(const Aveth& hero, int direction, float damage) {
  return Faces(hero, direction) && damage <= static_cast<float>(hero.shield) && !IsSwinging(hero);
}

// A blow of 3 against shield 2 leaves 1. A blow of 1 against shield 2 leaves 0, not -1.
float DamageThroughShield(float damage, const Aveth& hero) {
  return std::max(0.0f, damage - static_cast<float>(hero.shield));
}

// isPlayer is checked before the cast, so a non-player never counts as a hero owner.
Aveth* HeroOwner(Entity* owner) {
  if (owner == nullptr || !owner->isPlayer) return nullptr;
  return dynamic_cast<Aveth*>(owner);
}

}  // namespace projectile_rules

namespace {

// One counter for every projectile in this program: the first call returns kFirstTraceId, the next
// kFirstTraceId + 1.
uint32_t NextTraceId() {
  static uint32_t next = ProjectileEntity::kFirstTraceId;
  return next++;
}

}  // namespace

ProjectileEntity::ProjectileEntity(NetConnection* connection, PraelRenderer* world, const char* spriteName,
                                   float animationRate, float animationFrames)
    : Entity(connection), Projectile(world), traceId(NextTraceId()), map(world) {
  SetName(spriteName);
  // With no map the sprite is left unset, but the trace id is still used up.
  if (map != nullptr) sprite = map->GetSpriteType(spriteName);
  frameRate = animationRate;
  frameCount = animationFrames;
  visible = true;
  transient = true;
  dead = true;  // a projectile never announces its end
  notHittable = true;
  baseFrame = 0;
  direction = DIR_UP;
}

// Dead is virtual, so an item projectile ending here still gives its hero the item back.
bool ProjectileEntity::EndAtEdge(const EdgeMargins& margins) {
  if (!projectile_rules::OutsideMargins(position, margins)) return false;
  Dead();
  return true;
}

// Distance is speed times seconds: speed 200 over 0.05 s moves 10 pixels.
void ProjectileEntity::MoveStraight(float seconds, int flightDirection) {
  Move(DirectionOffset(flightDirection, speed * seconds));
}

void ProjectileEntity::PlayLaunchSound(int sound) {
  const Entity* localHero = map != nullptr ? map->GetLocalHero() : nullptr;
  if (localHero == nullptr) return;
  const Vec2 heroRoom = localHero->room;
  const Vec2 ownRoom = RoomOfPoint(position);
  if (ownRoom == heroRoom) PlaySound(sound);
}

// State 0 marks an ended entity; Boomerang::Dead also returns early on it.
bool ProjectileEntity::IsOtherLiveEntity(const Entity* entity) const {
  return entity != nullptr && entity != this && entity->state != 0;
}

void ProjectileEntity::Tick(float seconds) {
  Entity::Tick(seconds);
  // The counter rises after the entity step, so the first tick reports frame 1.
  ++flightFrame;
}

bool ProjectileEntity::Meets(Entity* entity) {
  // Tests the target at the place its player saw it, lookBackTicks back. Both boxes are inset on
  // every side.
  return Collide(this, entity, entity->PlaceSeen(seen.lookBackTicks), projectile_rules::kOverlapInset);
}

bool ProjectileEntity::TouchesHostile(Entity* entity) {
  // The cheap flag tests run first; the overlap test runs only for live, hostile others.
  return IsOtherLiveEntity(entity) && entity->hostile && Meets(entity);
}

bool ProjectileEntity::MeetShieldOf(Aveth& hero, float damage) {
  // The projectile ends whether the shield holds or not. Callers stop on true, and after false
  // they may test the next hero.
  Dead();
  if (projectile_rules::ShieldBlocks(hero, direction, damage)) {
    if (inHeroRoom) PlaySound(kSoundShield);
    return false;
  }
  hero.TakeDamage(projectile_rules::DamageThroughShield(damage, hero), direction, 0);
  return true;
}

void ProjectileEntity::HurtOnServer(Entity* target, float amount, int knockDirection) {
  if (!IsServer()) return;
  // Logs the hit, then damages the target, then reports it, so the report follows the damage.
  LogHitAsSeen(name, seen, *target, flightFrame);
  target->TakeDamage(amount, knockDirection, 0);
  SendHitReport(net, target, knockDirection, 0);
}

ItemProjectile::ItemProjectile(NetConnection* connection, PraelRenderer* world, const char* spriteName,
                               float animationRate, float animationFrames, Entity* thrower)
    : ProjectileEntity(connection, world, spriteName, animationRate, animationFrames), owner(thrower) {}

// Only a hero is told; an enemy's arrow tells nobody.
void ItemProjectile::Dead() {
  if (Aveth* hero = projectile_rules::HeroOwner(owner.Get())) hero->SetItemReady(true);
  Entity::Dead();
}
