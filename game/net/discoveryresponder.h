// DiscoveryResponder: a server's answer to programs looking for games on the
// local network (game/net/discovery.h). Polled once a frame; it answers at
// most kMaxRepliesPerSecond requests a second and reads at most a few
// datagrams a frame, so a flood of requests costs neither the frame nor the
// network much.
#pragma once

#include <cstdint>

#include "game/net/discovery.h"
#include "game/net/socketposix.h"

class DiscoveryResponder {
 public:
  static constexpr int kMaxRepliesPerSecond = 10;
  static constexpr int kMaxReadsPerPoll = 8;

  DiscoveryResponder() = default;
  ~DiscoveryResponder();
  DiscoveryResponder(const DiscoveryResponder&) = delete;
  DiscoveryResponder& operator=(const DiscoveryResponder&) = delete;

  // Listens for requests on UDP `port` of every address; false (and logged)
  // when the port cannot be had.
  bool Start(uint16_t port);
  void Stop();
  bool IsRunning() const { return m_socket != nullptr; }
  // Answers the requests that have come with `game`.
  void Poll(uint32_t nowMs, const GameAnnouncement& game);
  uint32_t RepliesSent() const { return m_repliesSent; }

 private:
  SocketSysPosix m_system;
  IUDPSocket* m_socket = nullptr;  // owned through m_system
  uint32_t m_windowStartMs = 0;    // the second in which replies are counted
  int m_repliesInWindow = 0;
  uint32_t m_repliesSent = 0;
};
