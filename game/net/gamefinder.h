// GameFinder: looks for games on the local networks this machine is on. It
// sends a discovery request (game/net/discovery.h) to the broadcast address
// of every network interface and to this machine itself, again every half
// second, and collects the servers' replies, one entry per server.
#pragma once

#include <cstdint>
#include <vector>

#include "game/net/discovery.h"
#include "game/net/socketposix.h"

struct FoundGame {
  GameAnnouncement game;
  NetAddress address;  // the server's; its TCP port is game.port
};

class GameFinder {
 public:
  static constexpr uint32_t kRequestEveryMs = 500;

  GameFinder() = default;
  ~GameFinder();
  GameFinder(const GameFinder&) = delete;
  GameFinder& operator=(const GameFinder&) = delete;

  // Asks on UDP `port`; false when no socket could be made.
  bool Start(uint16_t port);
  // Sends the requests when due and reads the replies that came.
  void Poll(uint32_t nowMs);
  const std::vector<FoundGame>& Found() const { return m_found; }
  // Drops the games found so far, so that the next ones found are those
  // still answering.
  void Forget() { m_found.clear(); }
  uint64_t BytesSent() const { return m_bytesSent; }
  uint64_t BytesReceived() const { return m_bytesReceived; }

 private:
  void SendRequests();
  void Keep(const FoundGame& found);

  SocketSysPosix m_system;
  IUDPSocket* m_socket = nullptr;  // owned through m_system
  uint16_t m_port = 0;
  bool m_asked = false;
  uint32_t m_lastRequestMs = 0;
  std::vector<FoundGame> m_found;
  uint64_t m_bytesSent = 0;
  uint64_t m_bytesReceived = 0;
};
