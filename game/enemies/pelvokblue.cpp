/*
 * The blue Pelvok is a plain walker: it runs the shared state machine with TurnKeepingLine, so it
 * fires a rock at each random pick, and it appears in a puff. The network record, events, damage
 * and death are all handled by the common enemy code.
 */
#include "game/enemies/pelvokblue.h"

#include "game/enemies/enemy_common.h"

namespace {

const enemy::WalkerBehaviour kBehaviour = {enemy::TurnKeepingLine, enemy::FireRock, true};
// Unlike the Gorrit's {false, true}, both damage rules are set here.
const enemy::DamageRules kDamage = {true, true};

}  // namespace

CPelvokBlue::CPelvokBlue(NetConnection* connection) : Entity(connection) {
  enemy::InitEnemy(*this, "Blue Pelvok", "PelvokBlue");
  maxHealth = health = kHealth;
  // The speed is drawn before the appearing time, always in this order.
  speed = enemy::RollSpeed(kSlowSpeed, kFastSpeed);
  harmlessTime = enemy::RollHarmlessTime();
  SetState(enemy::STATE_APPEARING);
}

void CPelvokBlue::Tick(float seconds) { enemy::TickWalker(*this, seconds, kBehaviour); }

void CPelvokBlue::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  enemy::FaceWalkingFrames(*this);
}

void CPelvokBlue::Dead() { enemy::DieInSpark(*this); }

bool CPelvokBlue::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool CPelvokBlue::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }

void CPelvokBlue::SendEvent(int event, EventParam* a, EventParam* b) {
  enemy::WalkerEvent(*this, event, a, b, true);
}

void CPelvokBlue::TakeDamage(float amount, int knockDirection, int) {
  enemy::TakeWalkerDamage(*this, amount, knockDirection, kDamage);
}
