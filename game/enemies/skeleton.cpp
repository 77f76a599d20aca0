/*
 * Builds the skeleton on the shared enemy helpers, starting it ready with a fixed speed and frame
 * rate and no harmless time. Its turn routine chooses between two enemy:: turn routines by the
 * instance's shoots flag. Its death may roll a drop and raise the kill counter all enemies share.
 */
#include "game/enemies/skeleton.h"

#include "game/enemies/enemy_common.h"

namespace {

// The shot roll of a step is made only for a skeleton that shoots.
void Turn(Entity& walker) {
  // The cast holds because Turn is reached only through kBehaviour, which only Skeleton::Tick
  // passes.
  if (static_cast<Skeleton&>(walker).shoots) {
    enemy::TurnThenMaybeFire(walker);
  } else {
    enemy::TurnWithoutFiring(walker);
  }
}

const enemy::WalkerBehaviour kBehaviour = {Turn, enemy::ThrowSwordFrom, false};
const enemy::DamageRules kDamage = {true, false};

}  // namespace

Skeleton::Skeleton(NetConnection* connection) : Entity(connection) {
  enemy::InitEnemy(*this, "Skeleton", "Skeleton");
  maxHealth = health = kHealth;
  speed = kSpeed;
  frameRate = kFrameRate;
  harmlessTime = 0.0f;
  SetState(enemy::STATE_READY);
}

void Skeleton::Tick(float seconds) { enemy::TickWalker(*this, seconds, kBehaviour); }

void Skeleton::Dead() {
  // When HasDied reports true, nothing below runs: no roll, no count and no DieInSpark.
  if (enemy::HasDied(*this)) return;
  // The server rolls; every other death, a client's included, counts.
  if (!(IsServer() && enemy::DropIfRollWins(*this))) g_killsSinceDrop += 1;
  enemy::DieInSpark(*this);
}

bool Skeleton::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool Skeleton::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }

void Skeleton::SendEvent(int event, EventParam* a, EventParam* b) {
  enemy::WalkerEvent(*this, event, a, b, true);
}

void Skeleton::TakeDamage(float amount, int knockDirection, int) {
  enemy::TakeWalkerDamage(*this, amount, knockDirection, kDamage);
}
