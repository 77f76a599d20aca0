// Aveth out of hearts. A hero whose health reaches 0 falls in a death spark
// with the kill sound and lies hidden for two seconds; then it stands up with
// three hearts (fewer if it has fewer) at the last entrance it passed (where
// it was placed at the start, where stairs brought it, where it walked into a
// cave or a dungeon), a quarter of its dralms the poorer (FallCost). Only the
// player's own program decides that: the other program sees the fall and the
// rise in the hero's health, which comes with its state, and shows the spark
// and the hero accordingly. The application hears of both (game events
// kGameEventFell and kGameEventStoodUp): it counts the falls and tells the
// player what the fall cost.
#include <algorithm>

#include "game/hero/aveth.h"
#include "game/render/rendprael.h"
#include "game/sound/sound.h"
#include "game/sound/soundtable.h"
#include "game/world/effects.h"
#include "orvix/core/orvix.h"
#include "orvix/memtrack/memtrack.h"

void Aveth::Fall() {
  state = STATE_FALLEN;
  stateTime = 0.0f;
  fallenTime = kFallenSeconds;
  flashing = false;
  flashTime = 0.0f;
  visible = false;
  moveDirection = DIR_NONE;
  pushDistance = 0;
  swingTime = 0.0f;
  busyTime = 0.0f;
  if (renderer != nullptr) {
    DeathSpark* spark = OX_NEW DeathSpark(net);
    spark->SetPosition(position);
    renderer->AddEntity(spark, false);
  }
  if (inHeroRoom) PlaySound(kSoundKill);
  if (Orvix::g_orvix != nullptr) Orvix::g_orvix->OnGameEvent(kGameEventFell, static_cast<int>(uid));
}

void Aveth::TickFallen(float seconds) {
  visible = false;  // a hit reported by the network may have started flashing
  if (remote) {
    // The player's own program stood the hero up: its health came back.
    if (health > 0.0f) {
      state = STATE_PLAYING;
      visible = true;
    }
    return;
  }
  fallenTime -= seconds;
  if (fallenTime <= 0.0f) StandUp();
}

void Aveth::StandUp() {
  health = std::min(kStandUpHealth, maxHealth);
  visible = true;
  fallenTime = 0.0f;
  Place(static_cast<int>(entranceTile.x), static_cast<int>(entranceTile.y));
  onStairs = entranceOnStairs;
  const int32_t cost = FallCost(currency + currencyPending);
  AddCurrency(-cost);
  // The view follows the hero to where it stands.
  if (Orvix::g_orvix == nullptr) return;
  Orvix::g_orvix->OnGameEvent(1, 0);
  Orvix::g_orvix->OnGameEvent(kGameEventStoodUp, cost);
}
