/*
 * Builds and tears down the world each enemy test runs in, and gives the tests ways to find
 * entities and the messages a client receives. SetUp chains to the hero fixture, installs a
 * release handler for entities the tick pass drops, lets the server run the world alone, stashes
 * and zeroes the global kill counter, and seeds the C random generator. TearDown deletes every
 * world-owned entity still listed and restores the counter. ConnectClient must run before Heard,
 * which reads the recorder it creates.
 */
#include "tests/game/enemies/enemy_fixtures.h"

#include <cstdlib>
#include <cstring>

#include "game/render/rendprael.h"
#include "orvix/memtrack/memtrack.h"

namespace enemy_test {

namespace {

// What the application does with an entity the tick pass drops.
void ReleaseDropped(Entity* entity, void*) {
  // Only entities flagged as owned by the world are deleted here. Any other entity is left to
  // whoever made it.
  if (entity->ownedByWorld) OX_DELETE entity;
}

}  // namespace

void EnemyTest::SetUp() {
  hero_test::HeroTest::SetUp();
  // The handler is installed before any enemy exists, so the first entity dropped already goes
  // through it.
  renderer->SetEntityDropHandler(ReleaseDropped, nullptr);
  server.PlayAlone();  // runs the world: hits, deaths and drops are decided here
  savedKills = g_killsSinceDrop;
  g_killsSinceDrop = 0;
  // A fixed seed makes the drop rolls and random turns repeat from run to run. The counts in the
  // drop and boxed-in tests depend on that.
  std::srand(1);
}

void EnemyTest::TearDown() {
  // Owned entities are gathered before any is removed, so the index loop never runs over a list
  // that RemoveEntity is changing.
  std::vector<Entity*> owned;
  for (unsigned i = 0; i < renderer->GetEntityCount(); ++i) {
    Entity* entity = renderer->GetEntity(i);
    if (entity->ownedByWorld) owned.push_back(entity);
  }
  for (Entity* entity : owned) {
    renderer->RemoveEntity(entity);
    OX_DELETE entity;
  }
  g_killsSinceDrop = savedKills;
  heard.reset();
  hero_test::HeroTest::TearDown();
}

void EnemyTest::ConnectClient() {
  heard = std::make_unique<PeerRecorder>(client);
  ASSERT_TRUE(ConnectOnLoopback(server, client));
}

std::vector<std::vector<uint8_t>> EnemyTest::Heard(uint32_t type, size_t count) {
  std::vector<std::vector<uint8_t>> payloads;
  // The payload list is rebuilt from every message recorded since ConnectClient, so count is a
  // running total of that type, not a count of new arrivals. If the pump limit runs out, fewer
  // payloads come back.
  auto collect = [&] {
    payloads.clear();
    for (const ReceivedMessage& message : heard->messages) {
      if (message.type == type) payloads.push_back(message.payload);
    }
    return payloads.size() >= count;
  };
  PumpUntil({&server, &client}, collect, 2000);
  return payloads;
}

std::vector<Entity*> EnemyTest::Named(const char* name) const {
  std::vector<Entity*> found;
  for (unsigned i = 0; i < renderer->GetEntityCount(); ++i) {
    Entity* entity = renderer->GetEntity(i);
    if (std::strcmp(entity->name, name) == 0) found.push_back(entity);
  }
  return found;
}

}  // namespace enemy_test
