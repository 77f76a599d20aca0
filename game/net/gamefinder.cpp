/*
 * Looks for games from the client side. Start opens a UDP socket on any free port with broadcast
 * allowed. Each Poll sends the request at once the first time, then every kRequestEveryMs, and
 * after that reads every waiting datagram. Valid replies are kept in m_found, keyed by the
 * sender's IPv4 address and the announced port. Poll does nothing until Start has made a socket.
 */
#include "game/net/gamefinder.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "game/net/socketposixutil.h"

namespace {

// The IPv4 broadcast addresses of the interfaces that are up; a broadcast
// also reaches a server on this machine. Without any, this machine itself.
std::vector<NetAddress> RequestTargets(uint16_t port) {
  std::vector<NetAddress> targets;
  ifaddrs* interfaces = nullptr;
  // If the interface list cannot be read, it is treated as empty and the loopback fallback is
  // used.
  if (getifaddrs(&interfaces) != 0) interfaces = nullptr;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_BROADCAST) == 0) continue;
    if (entry->ifa_broadaddr == nullptr) continue;
    NetAddress target =
        SocketPosix::FromSockAddr(*reinterpret_cast<const sockaddr_in*>(entry->ifa_broadaddr));
    // The interface's broadcast address is aimed at the game port.
    target.port = port;
    targets.push_back(target);
  }
  if (interfaces != nullptr) freeifaddrs(interfaces);
  if (targets.empty()) {
    NetAddress loopback;
    loopback.address[0] = 127;
    loopback.address[3] = 1;
    loopback.port = port;
    targets.push_back(loopback);
  }
  return targets;
}

}  // namespace

GameFinder::~GameFinder() {
  if (m_socket != nullptr) m_system.CloseUDP(m_socket);
}

bool GameFinder::Start(uint16_t port) {
  if (!m_system.Startup()) return false;
  // Port 0 lets the system choose the port; replies come back to it.
  m_socket = m_system.CreateUDP(0, false, false, nullptr);
  if (m_socket == nullptr || !static_cast<UDPSocketPosix*>(m_socket)->SetBroadcast(true)) return false;
  m_port = port;
  return true;
}

void GameFinder::Poll(uint32_t nowMs) {
  if (m_socket == nullptr) return;
  // m_asked makes the first poll send at once, whatever nowMs is.
  if (!m_asked || nowMs - m_lastRequestMs >= kRequestEveryMs) {
    m_asked = true;
    m_lastRequestMs = nowMs;
    SendRequests();
  }
  for (;;) {
    // One byte over the largest reply, so an oversized datagram shows its true length and
    // ReadReply refuses it.
    uint8_t reply[Discovery::kMaxReplyBytes + 1];
    FoundGame found;
    const int received = m_socket->ReceiveFrom(found.address, reply, sizeof reply);
    if (received <= 0) return;
    // Bytes are counted for every datagram, even one that is refused.
    m_bytesReceived += static_cast<uint64_t>(received);
    if (Discovery::ReadReply(reply, received, &found.game)) Keep(found);
  }
}

void GameFinder::SendRequests() {
  uint8_t request[Discovery::kRequestBytes];
  Discovery::WriteRequest(request);
  for (const NetAddress& target : RequestTargets(m_port)) {
    // Only a request sent in full adds to m_bytesSent.
    if (m_socket->SendTo(target, request, sizeof request) == static_cast<int>(sizeof request))
      m_bytesSent += sizeof request;
  }
}

// A server heard on two networks, or answering again, is one game; its
// latest reply says whether its slot is free.
void GameFinder::Keep(const FoundGame& found) {
  for (FoundGame& known : m_found) {
    // Compares the four IPv4 address bytes and the port from the reply; the sender's own port is
    // not compared.
    if (std::memcmp(known.address.address, found.address.address, 4) == 0 &&
        known.game.port == found.game.port) {
      known.game = found.game;
      return;
    }
  }
  m_found.push_back(found);
}
