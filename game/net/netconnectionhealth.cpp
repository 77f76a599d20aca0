// NetConnection: the messages the connection handles itself and the health of
// the link.
//
//   14 features  both sides, once, right after the handshake: u32 bits
//   15 ping      to a peer that announced kFeatureRoundTrip, once a second:
//                u32 the sender's clock in milliseconds
//   16 pong      the answer to a ping: its u32, echoed at once
//   17 goodbye   to a peer that announced kFeatureGoodbye, when the game
//                ends on purpose: no payload; the connection closes after it
//
// A peer that knows only the game's messages 0 to 13 ignores 14 and is never
// sent 15 or 16. Each side sends its hero's state every network tick, so a
// second without a byte already means trouble; ten seconds of silence, or a
// handshake not finished ten seconds after the connection was made, drop the
// connection as a closed one would be.
#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "orvix/core/logging.h"
#include "orvix/platform/platform.h"

namespace {

Orvix::COrvixLogger& Logger() { return Orvix::CSingleton<Orvix::COrvixLogger>::Instance(); }

}  // namespace

uint32_t NetConnection::SilenceMs() const {
  return m_peer != nullptr ? Orvix::GetTickCount() - m_lastHeardMs : 0;
}

void NetConnection::AnnounceFeatures() {
  QueueFrame(MSG_PEER_FEATURES, &m_ownFeatures, sizeof m_ownFeatures);
  FlushSendQueue();
}

bool NetConnection::HandleLinkMessage() {
  uint32_t value = 0;
  switch (m_inbound.type) {
    case MSG_PEER_FEATURES:
      // Bits this build does not know stay set: they cost nothing, and PeerHas
      // asks only about known ones.
      if (m_inbound.stream.PeekValue(value, 0)) m_peerFeatures = value;
      return true;
    case MSG_PING:
      if (m_inbound.stream.PeekValue(value, 0)) {
        QueueFrame(MSG_PONG, &value, sizeof value);
        FlushSendQueue();
      }
      return true;
    case MSG_PONG:
      if (m_inbound.stream.PeekValue(value, 0)) {
        const uint32_t roundTrip = Orvix::GetTickCount() - value;
        // An echo of a time we never sent (a broken peer) is not a round trip.
        if (roundTrip <= kSilenceTimeoutMs) m_roundTripMs = static_cast<int32_t>(roundTrip);
      }
      return true;
    case MSG_GOODBYE:
      m_peerLeftOnPurpose = true;
      Drop();
      return true;
    default:
      return false;
  }
}

void NetConnection::SayGoodbye() {
  if (m_authenticated && PeerHas(kFeatureGoodbye)) {
    QueueFrame(MSG_GOODBYE, nullptr, 0);
    FlushSendQueue();
  }
  Disconnect();
}

bool NetConnection::KeepHealthy() {
  if (m_peer == nullptr) return true;
  const uint32_t now = Orvix::GetTickCount();
  if (!m_authenticated && now - m_attachedMs > kHandshakeTimeoutMs) {
    Logger().Log("NetConnection: the handshake did not finish within %u ms; closing the connection",
                 kHandshakeTimeoutMs);
    Drop();
    return false;
  }
  if (m_authenticated && now - m_lastHeardMs > kSilenceTimeoutMs) {
    Logger().Log("NetConnection: nothing heard from the peer for %u ms; dropping the connection",
                 now - m_lastHeardMs);
    Drop();
    return false;
  }
  if (m_authenticated && PeerHas(kFeatureRoundTrip) && now - m_lastPingMs >= kPingIntervalMs) {
    m_lastPingMs = now;
    QueueFrame(MSG_PING, &now, sizeof now);
    return FlushSendQueue();
  }
  return true;
}
