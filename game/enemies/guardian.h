// Guardian: the keeper of the quest's treasure, two tiles by two, in the
// deepest room of the last dungeon. It walks as the walkers do, a tile at a
// time, but is too heavy to be knocked back or stunned, and it fights in two
// phases:
//   - calm (health above kWrathHealth): slow, keeps its line and stops at
//     each random turn to spit a fan of three energy balls in its facing;
//   - wrath (at kWrathHealth or below, drawn red): twice as fast, it turns
//     toward the nearest hero of its room and, after one step in three,
//     throws a ring of eight balls around itself.
// It screams when hurt, when its wrath begins and when it dies. Both sides
// take the phase from the health, which travels in its state record, so a
// replica fires the same volley when message 9 tells it to.
//
// A peer that does not announce kFeatureGuardian is told of a blue Gorrit in
// its place (TypeIdForPeer, game/world/entitytypes.h): the same record and
// frames, drawn one tile large at the guardian's top-left tile.
//
// State record: the entity record and the enemies' 28-byte extension
// (game/enemies/enemy_common.h); nothing of its own.
#pragma once

#include "game/world/entity.h"

class Guardian : public Entity {
 public:
  static constexpr int kSizeTiles = 2;
  static constexpr float kHealth = 12.0f;
  static constexpr float kWrathHealth = 6.0f;  // at or below: the second phase
  static constexpr float kCalmSpeed = 40.0f;
  static constexpr float kWrathSpeed = 80.0f;
  static constexpr float kComingSeconds = 1.0f;  // harmless while it rises in its puff
  static constexpr float kBallSpeed = 180.0f;
  static constexpr float kBallDamage = 1.0f;
  static constexpr float kFanSpread = 0.35f;  // radians between the fan's balls
  static constexpr int kFanBalls = 3;
  static constexpr int kRingBalls = 8;
  static constexpr int32_t kContactDamage = 2;

  enum Phase : int32_t { PHASE_CALM = 1, PHASE_WRATH = 2 };

  explicit Guardian(NetConnection* net);

  void Tick(float seconds) override;
  void SetDirection(int newDirection) override;
  void Dead() override;
  bool WriteState(NetStream* stream) override;
  bool ReadState(NetStream* stream) override;
  void SendEvent(int event, EventParam* a, EventParam* b) override;
  // Any hit that finds it not flashing takes the amount (a stunning one only
  // makes it flash); no knock-back.
  void TakeDamage(float amount, int knockDirection, int extra) override;
  // The whole 2 x 2 box whose top-left corner is `point` must be walkable
  // and inside the room.
  bool IsWalkable(Vec2 point) override;
  bool IsInRoom(Vec2 point) override;

  static Phase PhaseOf(float health) { return health > kWrathHealth ? PHASE_CALM : PHASE_WRATH; }
  // The unit directions of the volley of `phase` for a guardian facing
  // `facing`: count written into `out` (room for kRingBalls).
  static int VolleyDirections(Phase phase, int facing, Vec2* out);

  Phase phase = PHASE_CALM;  // the phase it shows: sprite, speed and sounds follow the health into it

 private:
  // Takes the phase the health calls for; the wrath's start screams, turns
  // it red and (the server's) fires a ring at once.
  void FollowPhase();
};
