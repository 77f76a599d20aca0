// CTestApp: a listening server answers programs that look for games on the
// local network (game/net/discovery.h), on the UDP port of its game port's
// number, with its player's name, its port and whether its slot is free.
#include <cstdio>

#include "game/app/testapp.h"
#include "game/net/discoveryresponder.h"
#include "game/net/netconnection.h"
#include "orvix/memtrack/memtrack.h"
#include "orvix/platform/platform.h"

// A game that cannot have the UDP port plays on; it just cannot be found.
void CTestApp::StartDiscovery() {
  StopDiscovery();
  m_discovery = OX_NEW DiscoveryResponder;
  if (!m_discovery->Start(m_gamePort)) StopDiscovery();
}

void CTestApp::StopDiscovery() {
  OX_DELETE m_discovery;
  m_discovery = nullptr;
}

void CTestApp::AnswerDiscovery() {
  if (m_discovery == nullptr || connection == nullptr) return;
  if (!connection->IsListening()) {
    StopDiscovery();  // a client that plays on alone hosts nothing
    return;
  }
  GameAnnouncement game;
  std::snprintf(game.name, sizeof game.name, "%s", playerName);
  game.port = m_gamePort;
  game.slotFree = !connection->IsConnected();
  m_discovery->Poll(Orvix::GetTickCount(), game);
}
