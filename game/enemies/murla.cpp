/*
 * Murla runs its own state machine rather than the walker one. From hidden it moves at once to
 * under water, where the owning side draws a water tile and surfaces there. After kSurfacedSeconds
 * it opens, fires, then sinks with its health reset and searches again. A replica never draws
 * tiles or fires by itself: it goes straight to surfaced, and it shoots only when event 5 arrives.
 * Each shot is an energy ball aimed by AimAtHero.
 */
#include "game/enemies/murla.h"

#include <cmath>

#include "game/enemies/enemy_common.h"
#include "game/hero/aveth.h"
#include "game/net/netconnection.h"
#include "game/projectiles/projectiles.h"
#include "game/render/rendprael.h"
#include "game/sound/soundtable.h"
#include "game/world/pickup.h"
#include "orvix/memtrack/memtrack.h"

namespace {

constexpr int kHiddenFrame = 3;
constexpr int kDownFacingFrame = 3;
constexpr int kOtherFacingFrame = 2;
constexpr int kSurfacedFrames = 2;
constexpr float kRecoveredHealth = 2.0f;

}  // namespace

Murla::Murla(NetConnection* net) : Entity(net) {
  enemy::InitEnemy(*this, "Murla", "Murla");
  health = kHealth;
  speed = enemy::RollSpeed(kSlowSpeed, kFastSpeed);  // carried in its record, never used to move
  harmlessTime = 0.0f;
  visible = false;
  frame = 0.0f;
  SetState(STATE_HIDDEN);
}

void Murla::Tick(float seconds) {
  Entity::Tick(seconds);
  switch (state) {
    case STATE_HIDDEN:
      baseFrame = kHiddenFrame;
      frameCount = 0.0f;
      animateNow = false;
      visible = false;
      // Hidden lasts a single tick: the frames are set to hidden, and the Murla moves straight on
      // to the search.
      SetState(STATE_UNDER_WATER);
      break;
    case STATE_SINKING:
      harmlessTime -= seconds;
      baseFrame = 0;
      frameCount = kSurfacedFrames;
      Animate();
      visible = true;
      if (harmlessTime <= 0.0f) {
        harmlessTime = 0.0f;
        // harmlessTime counts down from the kSinkingSeconds set at the end of firing; then a
        // replica waits surfaced, while the owner searches for water again.
        SetState(remote ? STATE_SURFACED : STATE_UNDER_WATER);
      }
      break;
    case STATE_UNDER_WATER:
      TickUnderWater();
      break;
    case STATE_SURFACED:
      baseFrame = 0;
      frameCount = kSurfacedFrames;
      Animate();
      visible = true;
      // `fired` is cleared here so that the coming firing phase may shoot once.
      if (stateTime >= kSurfacedSeconds) {
        fired = false;
        SetState(STATE_FIRING);
      }
      break;
    case STATE_FIRING:
      TickFiring();
      break;
    default:
      break;
  }
}

void Murla::TickUnderWater() {
  visible = false;
  if (remote) {
    SetState(STATE_SURFACED);
    return;
  }
  const Vec2 water = FindWaterTile(static_cast<int>(room.x), static_cast<int>(room.y));
  if (water.x == -1.0f) return;  // no water this time: look again next frame
  SetPosition(water * static_cast<float>(kTileSize));
  SetState(STATE_SURFACED);
}

// Open for 1.5 s: the shot after 0.5 s, the dive 1.0 s after the shot.
void Murla::TickFiring() {
  untouchable = false;
  baseFrame = kHiddenFrame;
  frameCount = 0.0f;
  frame = 0.0f;
  // The `fired` and remote checks allow one shot, from the owning side only. The event call
  // restarts stateTime, so the dive test below counts its 1.0 s from the shot.
  if (stateTime > kShotDelay && !fired && !remote) {
    EventParam facing(static_cast<int32_t>(direction));
    EventParam none(0);
    SendEvent(enemy::EV_TURN_AND_FIRE, &facing, &none);  // restarts stateTime
    enemy::SendTurnAndFire(*this, direction);
  }
  if (stateTime > kFiringSeconds) {
    harmlessTime = kSinkingSeconds;
    SetState(STATE_SINKING);
    // Health returns to 2 for the next surfacing, and untouchable stays set until the next firing
    // phase clears it.
    health = kRecoveredHealth;
    untouchable = true;
  }
}

void Murla::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  baseFrame = newDirection == DIR_DOWN ? kDownFacingFrame : kOtherFacingFrame;
}

void Murla::SendEvent(int event, EventParam* a, EventParam* b) {
  const int first = a != nullptr ? a->i : 0;
  const int second = b != nullptr ? b->i : 0;
  switch (event) {
    case enemy::EV_TURN_AND_FIRE:
      SetDirection(first);
      SetState(STATE_FIRING);
      // Setting fired before FireBall stops TickFiring from shooting again in this phase; on a
      // replica, this event is the only way it fires.
      fired = true;
      FireBall();
      break;
    case enemy::EV_PLACE:
      visible = false;
      SetState(STATE_UNDER_WATER);
      // On the owning side, the next tick's water search replaces this placement; a replica
      // surfaces right here.
      enemy::PlaceOnTile(*this, first, second);
      break;
    default:
      break;
  }
}

// With no hero to aim at, nothing is fired.
void Murla::FireBall() {
  Vec2 aim;
  if (!AimAtHero(&aim)) return;
  EnergyBall* ball = OX_NEW EnergyBall(net, renderer);
  ball->SetPosition(position);
  ball->Launch(aim.x, aim.y, kBallSpeed, kBallDamage);
  enemy::AddToWorld(*this, ball);
}

Vec2 Murla::FindWaterTile(int roomColumn, int roomRow) {
  if (renderer == nullptr) return Vec2(-1.0f, -1.0f);
  for (int draw = 0; draw < kWaterDraws; ++draw) {
    // The column is drawn first.
    const int column = enemy::Roll(kRoomWidthTiles - 2) + 1 + roomColumn * kRoomWidthTiles;
    const int row = enemy::Roll(kRoomHeightTiles - 2) + 1 + roomRow * kRoomHeightTiles;
    if (renderer->GetMapTile(column, row, 0) == kWaterTile)
      return Vec2(static_cast<float>(column), static_cast<float>(row));
  }
  return Vec2(-1.0f, -1.0f);
}

// The server's hero, unless a peer is connected and only the client's hero
// stands in the Murla's room.
bool Murla::AimAtHero(Vec2* aim) {
  Entity* hero = FindHero(renderer, Aveth::kServerHeroUid);
  if (net != nullptr && net->IsConnected()) {
    Entity* clientHero = FindHero(renderer, Aveth::kClientHeroUid);
    const Vec2 ownRoom = RoomOfPoint(position);
    const bool serverHeroHere = hero != nullptr && RoomOfPoint(hero->GetPosition()) == ownRoom;
    // The client's hero is chosen only when it stands in the Murla's room and the server's hero
    // does not; rooms are compared through RoomOfPoint.
    if (clientHero != nullptr && !serverHeroHere && RoomOfPoint(clientHero->GetPosition()) == ownRoom)
      hero = clientHero;
  }
  if (hero == nullptr) return false;
  const Vec2 toHero = hero->GetPosition() - position;
  const float length = std::sqrt(toHero.x * toHero.x + toHero.y * toHero.y);
  // A hero standing exactly on the Murla gives a zero length, so the fixed downward aim replaces
  // the division.
  if (length == 0.0f)
    *aim = Vec2(kFixedAimX, kFixedAimY);
  else
    *aim = Vec2(toHero.x / length, toHero.y / length);
  return true;
}

// Any amount hurts; there is no knock-back and no stun.
void Murla::TakeDamage(float amount, int, int) {
  if (flashing) return;
  health -= amount;
  flashing = true;
  flashTime = enemy::kFlashSeconds;
  if (health <= 0.0f) {
    // Only the server drops: a client's heart would stand in its world alone.
    if (IsServer() && enemy::DropRollWins()) {
      // A won drop roll restarts the shared count of kills since the last drop.
      g_killsSinceDrop = 0;
      DropPickup();
    }
    Dead();
    return;
  }
  enemy::PlayInHeroRoom(*this, kSoundHit);
}

void Murla::DropPickup() { enemy::DropPickup(*this, PICKUP_HEART); }

void Murla::Dead() { enemy::DieInSpark(*this); }

bool Murla::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool Murla::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }
