/*
 * Builds the snake on the shared walker helpers and adds a charge. ChooseStep, its turn routine,
 * first looks for a hero on its row or column through FindHeroInLine and StartCharge. It then
 * tries up to enemy::kTurnAttempts directions with TryStep. The charging and chargeDirection
 * fields last from step to step and keep the snake at kChargeSpeed. A blocked charge step clears
 * charging and restores kSpeed.
 */
#include "game/enemies/snake.h"

#include <cmath>

#include "game/enemies/enemy_common.h"
#include "game/hero/aveth.h"

namespace {

constexpr int kRightFacingFrame = 0;
constexpr int kLeftFacingFrame = 2;
// The heroes are searched in this order, so the server's hero wins when both stand in line.
constexpr uint32_t kHeroUids[] = {Aveth::kServerHeroUid, Aveth::kClientHeroUid};

}  // namespace

Snake::Snake(NetConnection* net) : Entity(net) {
  enemy::InitEnemy(*this, "Snake", "Snake");
  health = kHealth;
  speed = kSpeed;
  frameRate = kFrameRate;
  harmlessTime = 0.0f;
  SetState(enemy::STATE_CHOOSING);
}

void Snake::Tick(float seconds) {
  // It never fires: state 8 only returns it to choosing.
  static const enemy::WalkerBehaviour kBehaviour = {ChooseStep, nullptr, true};
  enemy::TickWalker(*this, seconds, kBehaviour);
}

void Snake::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  if (newDirection == DIR_LEFT) baseFrame = kLeftFacingFrame;
  if (newDirection == DIR_RIGHT) baseFrame = kRightFacingFrame;
}

void Snake::Dead() { enemy::DieInSpark(*this); }

bool Snake::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool Snake::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }

// Placing a snake leaves its state alone: it never appears in a puff.
void Snake::SendEvent(int event, EventParam* a, EventParam* b) {
  enemy::WalkerEvent(*this, event, a, b, false);
}

void Snake::TakeDamage(float amount, int knockDirection, int) {
  static const enemy::DamageRules kRules = {true, true};
  enemy::TakeWalkerDamage(*this, amount, knockDirection, kRules);
}

int Snake::FindHeroInLine() {
  for (uint32_t heroUid : kHeroUids) {
    Entity* hero = FindHero(renderer, heroUid);
    if (hero == nullptr || hero->GetRoom() != GetRoom()) continue;
    const Vec2 heroAt = hero->GetPosition();
    // The column test comes first, so a hero within 8 pixels on both axes is charged up or down.
    // For example, a snake at (100, 50) and a hero at (105, 200) give |dx| = 5 < 8, so the result
    // is DIR_DOWN. Equal y counts as up and equal x as right.
    if (std::fabs(position.x - heroAt.x) < kLineTolerance) return heroAt.y > position.y ? DIR_DOWN : DIR_UP;
    if (std::fabs(position.y - heroAt.y) < kLineTolerance)
      return heroAt.x >= position.x ? DIR_RIGHT : DIR_LEFT;
  }
  return DIR_NONE;
}

void Snake::StartCharge(int chargeTo) {
  if (chargeTo == DIR_NONE) return;
  charging = true;
  chargeDirection = chargeTo;
}

// A charge runs on in its direction until a step is blocked; then the snake
// slows down and picks at random, keeping its line four times in five.
void Snake::ChooseStep(Entity& walker) {
  Snake& snake = static_cast<Snake&>(walker);
  // A charge already running is not re-aimed, even when the hero has left the line.
  if (!snake.charging) snake.StartCharge(snake.FindHeroInLine());
  for (int attempt = 0; attempt < enemy::kTurnAttempts; ++attempt) {
    int stepDirection;
    if (snake.charging) {
      stepDirection = snake.chargeDirection;
      // Speed is set again on each charging attempt because a blocked attempt below resets it to
      // kSpeed.
      snake.speed = kChargeSpeed;
    } else {
      stepDirection = enemy::PickDirection(snake, attempt);
    }
    if (enemy::TryStep(snake, stepDirection)) {
      if (snake.state != enemy::STATE_FIRING) snake.SetState(enemy::STATE_WALKING);
      return;
    }
    // After a blocked charge, the next attempts pick at random at kSpeed. If every attempt fails,
    // the routine returns with charging clear and the state unchanged.
    if (snake.charging) {
      snake.charging = false;
      snake.speed = kSpeed;
    }
  }
}
