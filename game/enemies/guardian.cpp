/*
 * The Guardian is a two-by-two walker driven by the shared walker state machine, with its
 * behaviour chosen on each tick from its phase. FollowPhase runs before every walker tick, so
 * health falling to kWrathHealth or below switches the sprite, speed and turn rule on that same
 * frame. On the owning side, the switch also fires an immediate ring. FireVolley takes its pattern
 * from the current health's phase, so any side that holds the same health throws the same balls.
 * The overridden IsWalkable and IsInRoom make every step test the whole box.
 */
#include "game/enemies/guardian.h"

#include <cmath>

#include "game/enemies/enemy_common.h"
#include "game/hero/aveth.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "game/sound/soundtable.h"
#include "game/world/effects.h"
#include "orvix/memtrack/memtrack.h"

namespace {

constexpr uint32_t kHeroUids[] = {Aveth::kServerHeroUid, Aveth::kClientHeroUid};
constexpr float kPi = 3.14159265f;
constexpr int kWrathFireOneIn = 3;
constexpr int kTilesCovered = Guardian::kSizeTiles * Guardian::kSizeTiles;

// The top-left corner of the guardian's i-th tile (0 to 3, by rows), from its
// own top-left corner.
Vec2 TileCorner(int i) {
  // Example with i = 3: the column is 3 % 2 = 1 and the row is 3 / 2 = 1, so the corner lies one
  // tile right and one tile down.
  return Vec2(static_cast<float>(i % Guardian::kSizeTiles * Entity::kTileSize),
              static_cast<float>(i / Guardian::kSizeTiles * Entity::kTileSize));
}

// The angle of a facing, on the screen (y down).
float AngleOf(int facing) {
  switch (facing) {
    case DIR_UP:
      return -kPi / 2.0f;
    case DIR_DOWN:
      return kPi / 2.0f;
    case DIR_LEFT:
      return kPi;
    default:
      return 0.0f;
  }
}

// Balls leave from the middle of the guardian's box.
void FireVolley(Entity& guardian) {
  Vec2 directions[Guardian::kRingBalls];
  const int count =
      Guardian::VolleyDirections(Guardian::PhaseOf(guardian.health), guardian.direction, directions);
  const Vec2 from = guardian.position + Vec2(Entity::kTileSize / 2.0f, Entity::kTileSize / 2.0f);
  for (int i = 0; i < count; ++i) {
    EnergyBall* ball = OX_NEW EnergyBall(guardian.net, guardian.renderer);
    ball->SetPosition(from);
    ball->Launch(directions[i].x, directions[i].y, Guardian::kBallSpeed, Guardian::kBallDamage);
    enemy::AddToWorld(guardian, ball);
  }
}

// The direction along which a hero of the guardian's room lies furthest
// (its longer axis), for the nearest such hero; DIR_NONE without one.
int TowardNearestHero(Entity& guardian) {
  int best = DIR_NONE;
  float bestDistance = 0.0f;
  for (uint32_t heroUid : kHeroUids) {
    Aveth* hero = FindHero(guardian.renderer, heroUid);
    if (hero == nullptr || hero->GetRoom() != guardian.room) continue;
    const Vec2 centre = guardian.position + Vec2(Entity::kTileSize / 2.0f, Entity::kTileSize / 2.0f);
    const Vec2 gap = hero->GetPosition() - centre;
    // The distance is |dx| + |dy|, and only a strictly nearer hero replaces the one already found,
    // so on a tie the server's hero, which is checked first, wins.
    const float distance = std::abs(gap.x) + std::abs(gap.y);
    if (best != DIR_NONE && distance >= bestDistance) continue;
    bestDistance = distance;
    // Ties between the axes go horizontal: a gap of (30, -50) gives DIR_UP, and a gap of (40, 40)
    // gives DIR_RIGHT.
    if (std::abs(gap.x) >= std::abs(gap.y))
      best = gap.x >= 0.0f ? DIR_RIGHT : DIR_LEFT;
    else
      best = gap.y >= 0.0f ? DIR_DOWN : DIR_UP;
  }
  return best;
}

// Wrath: toward the nearest hero when that way is open, else as a walker
// picks; one step in three ends in a ring of balls.
void TurnTowardHero(Entity& guardian) {
  const int chase = TowardNearestHero(guardian);
  // The loop runs kTurnAttempts + 1 times. Attempt 0 tries the chase, or nothing when it is
  // DIR_NONE. Every later attempt is above 0, so PickDirection always rolls a random direction. If
  // all of them are blocked, the state stays choosing and the turn is tried again next tick.
  for (int attempt = 0; attempt <= enemy::kTurnAttempts; ++attempt) {
    const int stepDirection = attempt == 0 ? chase : enemy::PickDirection(guardian, attempt);
    if (stepDirection == DIR_NONE || !enemy::TryStep(guardian, stepDirection)) continue;
    guardian.SetState(enemy::STATE_WALKING);
    if (enemy::Roll(kWrathFireOneIn) == 0) {
      guardian.SetState(enemy::STATE_FIRING);
      enemy::SendTurnAndFire(guardian, stepDirection);
    }
    return;
  }
}

const enemy::WalkerBehaviour kCalm = {enemy::TurnKeepingLine, FireVolley, true};
const enemy::WalkerBehaviour kWrath = {TurnTowardHero, FireVolley, true};

}  // namespace

Guardian::Guardian(NetConnection* connection) : Entity(connection) {
  enemy::InitEnemy(*this, "Guardian", "Guardian");
  width = height = kSizeTiles * kTileSize;
  maxHealth = health = kHealth;
  speed = kCalmSpeed;
  contactDamage = kContactDamage;
  harmlessTime = kComingSeconds;
  SetState(enemy::STATE_APPEARING);
}

int Guardian::VolleyDirections(Phase volleyPhase, int facing, Vec2* out) {
  if (volleyPhase == PHASE_WRATH) {
    for (int i = 0; i < kRingBalls; ++i) {
      // Eight balls 45 degrees apart, starting along +x; the facing plays no part.
      const float angle = 2.0f * kPi * static_cast<float>(i) / kRingBalls;
      out[i] = Vec2(std::cos(angle), std::sin(angle));
    }
    return kRingBalls;
  }
  const float middle = AngleOf(facing);
  for (int i = 0; i < kFanBalls; ++i) {
    // i - kFanBalls / 2 runs -1, 0, 1, so facing down (π/2) gives angles of about 1.22, 1.57 and
    // 1.92 radians.
    const float angle = middle + kFanSpread * static_cast<float>(i - kFanBalls / 2);
    out[i] = Vec2(std::cos(angle), std::sin(angle));
  }
  return kFanBalls;
}

void Guardian::FollowPhase() {
  const Phase wanted = PhaseOf(health);
  // This acts only on a change, so the scream and the opening ring come once per change of phase.
  if (wanted == phase) return;
  phase = wanted;
  if (renderer != nullptr)
    sprite = renderer->GetSpriteType(phase == PHASE_WRATH ? "GuardianWrath" : "Guardian");
  if (phase != PHASE_WRATH) return;
  enemy::PlayInHeroRoom(*this, kSoundBossScream2);
  // A replica still swaps its sprite and screams, but the speed and the opening ring are left to
  // the owning side, and a dead guardian does neither.
  if (remote || enemy::HasDied(*this)) return;
  speed = kWrathSpeed;
  // The wrath begins with a ring where it stands.
  target = position;
  // Setting target to position just above means a step cut off by the wrath ends where the
  // guardian stands.
  SetState(enemy::STATE_FIRING);
  enemy::SendTurnAndFire(*this, direction);
}

void Guardian::Tick(float seconds) {
  FollowPhase();
  enemy::TickWalker(*this, seconds, phase == PHASE_WRATH ? kWrath : kCalm);
}

void Guardian::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  enemy::FaceWalkingFrames(*this);
}

void Guardian::Dead() {
  if (enemy::HasDied(*this)) return;
  // Its size shows in the sparks: one on each of its four tiles.
  for (int i = 1; i < kTilesCovered; ++i) {
    DeathSpark* spark = OX_NEW DeathSpark(net);
    spark->SetPosition(position + TileCorner(i));
    enemy::AddToWorld(*this, spark);
  }
  enemy::PlayInHeroRoom(*this, kSoundBossScream2);
  enemy::DieInSpark(*this);
}

bool Guardian::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool Guardian::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }

void Guardian::SendEvent(int event, EventParam* a, EventParam* b) {
  enemy::WalkerEvent(*this, event, a, b, false);
}

void Guardian::TakeDamage(float amount, int, int) {
  // A flashing or dead guardian ignores hits, so each flash window takes at most one hit.
  if (flashing || enemy::HasDied(*this)) return;
  if (amount > 0.0f) health -= amount;
  flashing = true;
  flashTime = enemy::kFlashSeconds;
  if (health <= 0.0f) {
    Dead();
    return;
  }
  enemy::PlayInHeroRoom(*this, kSoundBossScream1);
}

bool Guardian::IsWalkable(Vec2 point) {
  for (int i = 0; i < kTilesCovered; ++i)
    if (!Entity::IsWalkable(point + TileCorner(i))) return false;
  return true;
}

bool Guardian::IsInRoom(Vec2 point) {
  // far is one tile for a two-tile body, so the two checks test the corners of the top-left and
  // bottom-right tiles.
  const float far = static_cast<float>((kSizeTiles - 1) * kTileSize);
  return Entity::IsInRoom(point) && Entity::IsInRoom(point + Vec2(far, far));
}
