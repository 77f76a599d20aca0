/*
 * Gorrit runs the shared walker state machine with a behaviour picked by its variant: the blue one
 * keeps its line and fires at each random pick, while the red one can fire only after a successful
 * step. Both appear in a puff and shoot arrows that they own. Construction rolls the speed and the
 * harmless time and starts the Gorrit appearing. The network record, events, damage and death all
 * go through the common enemy routines.
 */
#include "game/enemies/gorrit.h"

#include "game/enemies/enemy_common.h"
#include "game/projectiles/projectiles.h"
#include "orvix/memtrack/memtrack.h"

namespace {

// The arrow flies from the Gorrit in its facing; the Gorrit is its owner.
void FireArrow(Entity& gorrit) {
  // Unlike the walkers' thrown sword, which is given no owner, the arrow is given the Gorrit as
  // its owner.
  Arrow* arrow = OX_NEW Arrow(gorrit.net, gorrit.renderer, &gorrit);
  arrow->SetPosition(gorrit.position);
  arrow->Launch(gorrit.direction, Gorrit::kArrowSpeed, Gorrit::kArrowDamage);
  enemy::AddToWorld(gorrit, arrow);
}

const enemy::WalkerBehaviour kBlueBehaviour = {enemy::TurnKeepingLine, FireArrow, true};
const enemy::WalkerBehaviour kRedBehaviour = {enemy::TurnThenMaybeFire, FireArrow, true};
const enemy::DamageRules kDamage = {false, true};

}  // namespace

Gorrit::Gorrit(NetConnection* connection, bool isBlue) : Entity(connection), blue(isBlue) {
  enemy::InitEnemy(*this, "Gorrit", blue ? "GorritBlue" : "GorritRed");
  maxHealth = health = blue ? kBlueHealth : kRedHealth;
  speed = enemy::RollSpeed(kSlowSpeed, kFastSpeed);
  harmlessTime = enemy::RollHarmlessTime();
  SetState(enemy::STATE_APPEARING);
}

// The behaviour is picked from `blue` on every tick.
void Gorrit::Tick(float seconds) { enemy::TickWalker(*this, seconds, blue ? kBlueBehaviour : kRedBehaviour); }

void Gorrit::SetDirection(int newDirection) {
  Entity::SetDirection(newDirection);
  enemy::FaceWalkingFrames(*this);
}

void Gorrit::Dead() { enemy::DieInSpark(*this); }

bool Gorrit::WriteState(NetStream* stream) { return enemy::WriteEnemyState(*this, stream); }

bool Gorrit::ReadState(NetStream* stream) { return enemy::ReadEnemyState(*this, stream); }

void Gorrit::SendEvent(int event, EventParam* a, EventParam* b) {
  enemy::WalkerEvent(*this, event, a, b, true);
}

void Gorrit::TakeDamage(float amount, int knockDirection, int) {
  enemy::TakeWalkerDamage(*this, amount, knockDirection, kDamage);
}
