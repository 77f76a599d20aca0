/*
 * Start opens a UDP socket on the game port. Each Poll then reads at most kMaxReadsPerPoll
 * datagrams and answers each valid request at its sender. Replies are counted in one-second
 * windows that restart when time has moved on, and the reply bytes are built once per poll, only
 * when first needed.
 */
#include "game/net/discoveryresponder.h"

#include "orvix/core/logging.h"

DiscoveryResponder::~DiscoveryResponder() { Stop(); }

bool DiscoveryResponder::Start(uint16_t port) {
  Stop();
  if (!m_system.Startup()) return false;
  m_socket = m_system.CreateUDP(port, false, true, nullptr);
  if (m_socket == nullptr) {
    Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Log(
        "DiscoveryResponder: UDP port %u may not be opened; the game cannot be found on the network", port);
    return false;
  }
  return true;
}

void DiscoveryResponder::Stop() {
  if (m_socket == nullptr) return;
  m_system.CloseUDP(m_socket);
  m_socket = nullptr;
}

void DiscoveryResponder::Poll(uint32_t nowMs, const GameAnnouncement& game) {
  if (m_socket == nullptr) return;
  // Unsigned subtraction keeps the window test right when nowMs wraps.
  if (nowMs - m_windowStartMs >= 1000) {
    m_windowStartMs = nowMs;
    m_repliesInWindow = 0;
  }
  uint8_t reply[Discovery::kMaxReplyBytes];
  int replyBytes = 0;
  for (int read = 0; read < kMaxReadsPerPoll; ++read) {
    // One byte more than a request: a longer datagram is then seen as such.
    uint8_t request[Discovery::kRequestBytes + 1];
    NetAddress from;
    const int received = m_socket->ReceiveFrom(from, request, sizeof request);
    // An empty queue or a receive error ends the poll.
    if (received <= 0) return;
    if (!Discovery::IsRequest(request, received) || from.port == 0) continue;
    // Over the limit, the request is still read and dropped, so it does not stay queued.
    if (m_repliesInWindow >= kMaxRepliesPerSecond) continue;
    if (replyBytes == 0) replyBytes = Discovery::WriteReply(game, reply);
    // Only a fully sent reply counts toward the limit and the total.
    if (m_socket->SendTo(from, reply, replyBytes) == replyBytes) {
      ++m_repliesInWindow;
      ++m_repliesSent;
    }
  }
}
