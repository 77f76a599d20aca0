// NetConnection: the game's one network endpoint. The server listens and
// serves one client at a time; the client connects to it. Over the TCP
// connection both sides exchange length-prefixed typed messages, after a
// four-message handshake in which the client shows the shared password and
// both sides learn the other player's name. Everything is polled from the
// frame loop through Pump; the application hears of events through three
// callbacks.
#pragma once

#include <cstdint>

#include "game/net/net.h"
#include "game/net/netbytequeue.h"
#include "game/net/peerfeatures.h"

class ISocketSys;
class ITCPClientSocket;
class ITCPServerSocket;

// The application's three entry points, called from inside Pump (and, for a
// failed send, from inside Send). Any of them may be null. Bind lets an object
// register its member functions:
//   connection.SetCallbacks(NetCallbacks::Bind<CTestApp, &CTestApp::netAuthenticated,
//                           &CTestApp::netRecvData, &CTestApp::netConnectionDropped>(this));
struct NetCallbacks {
  void* context = nullptr;
  void (*onAuthenticated)(void* context, const char* peerName) = nullptr;
  void (*onData)(void* context, NetMessage* message) = nullptr;
  void (*onDropped)(void* context) = nullptr;

  template <typename T, void (T::*Authenticated)(const char*), void (T::*Data)(NetMessage*),
            void (T::*Dropped)()>
  static NetCallbacks Bind(T* owner) {
    NetCallbacks callbacks;
    callbacks.context = owner;
    callbacks.onAuthenticated = [](void* self, const char* name) {
      (static_cast<T*>(self)->*Authenticated)(name);
    };
    callbacks.onData = [](void* self, NetMessage* message) { (static_cast<T*>(self)->*Data)(message); };
    callbacks.onDropped = [](void* self) { (static_cast<T*>(self)->*Dropped)(); };
    return callbacks;
  }
};

class NetConnection {
 public:
  static constexpr uint16_t kGamePort = 3203;
  // Every copy of the game carries the same access password.
  static constexpr const char* kAccessPassword = "4829170365518294037716602948153";
  static constexpr int32_t kMaxPayload = 4096;
  // A peer that leaves this much of our output unread is dropped as too slow.
  static constexpr uint32_t kMaxQueuedBytes = 1u << 20;

  // Handshake message types; the game's own messages use 0 to 13.
  static constexpr uint32_t kHello = 155;
  static constexpr uint32_t kCredentials = 156;
  static constexpr uint32_t kRejected = 157;
  static constexpr uint32_t kAccepted = 158;
  // Server to a client that comes while another plays, instead of the hello;
  // no payload, and the server closes. A client that knows only 155 to 158
  // ignores it and sees the connection close.
  static constexpr uint32_t kGameFull = 159;
  static constexpr uint32_t kPasswordBytes = 32;
  static constexpr uint32_t kNameBytes = 64;

  // A peer that has not finished the handshake this long after the connection
  // was made, or from which nothing arrived for this long after it, is
  // dropped: both sides send something every network tick.
  static constexpr uint32_t kHandshakeTimeoutMs = 10000;
  static constexpr uint32_t kSilenceTimeoutMs = 10000;
  // How often the round trip is measured, with a peer that answers pings.
  static constexpr uint32_t kPingIntervalMs = 1000;

  // Keeps at most 32 characters of the password and 64 of the name ("anonymous"
  // when there is none).
  NetConnection(const char* password, const char* userName);
  ~NetConnection();
  NetConnection(const NetConnection&) = delete;
  NetConnection& operator=(const NetConnection&) = delete;

  // Stores the callbacks and starts the socket system.
  void SetCallbacks(const NetCallbacks& callbacks);
  // Makes `system` (owned from now on, already started) the connection's
  // socket system in place of the platform's, closing what the previous one
  // held; lets a test or fuzz target feed the connection from memory. Call it
  // before Listen or Connect.
  void UseSocketSystem(ISocketSys* system);

  // Becomes the server: listens for one client at a time. Port 0 lets the
  // system choose (ListeningPort tells which).
  bool Listen(bool blocking, uint16_t port = kGamePort);
  // How long a Connect may wait for the server's answer (3 s at first).
  void SetConnectTimeout(int milliseconds);
  // Becomes the client. The connect waits a few seconds at most.
  bool Connect(const char* address, bool blocking, uint16_t port = kGamePort);

  // Accepts, runs the handshake, finishes queued sends and delivers every
  // complete message. False when the connection was closed during this call.
  bool Pump();
  // Frames the message and sends it, queueing what the socket does not take
  // now. False when there is no peer, the payload is above 4096 bytes, or the
  // connection dropped while sending.
  bool Send(const NetMessage& message);

  bool IsConnected() const { return m_peer != nullptr; }
  bool IsAuthenticated() const { return m_authenticated; }
  bool IsServer() const { return m_isServer; }
  bool IsListening() const { return m_listener != nullptr; }
  uint16_t ListeningPort() const;
  // True when the peer announced every bit of `feature` (peerfeatures.h).
  bool PeerHas(uint32_t feature) const { return feature != 0 && (m_peerFeatures & feature) == feature; }
  uint32_t PeerFeatures() const { return m_peerFeatures; }
  // The bits announced after each handshake: kOwnFeatures unless a test
  // plays a peer that understands less.
  void SetOwnFeatures(uint32_t features) { m_ownFeatures = features; }
  // Milliseconds since anything last arrived from the peer (or since the
  // connection was made); 0 without a peer.
  uint32_t SilenceMs() const;
  // The last measured round trip in milliseconds; -1 until one is measured.
  int32_t RoundTripMs() const { return m_roundTripMs; }
  // True when the server said the game is full instead of the hello; kept
  // after the drop, until the next connection is made.
  bool RefusedAsFull() const { return m_refusedAsFull; }
  // Tells a peer that understands it that this side ends its game on purpose
  // (not a lost connection), then closes the connection.
  void SayGoodbye();
  // True when the peer said goodbye before its connection ended; kept after
  // the drop, until the next connection is made.
  bool PeerLeftOnPurpose() const { return m_peerLeftOnPurpose; }
  // Framed bytes waiting for the socket to take them.
  uint32_t QueuedBytes() const { return m_sendQueue.Size(); }

  void Disconnect();
  void StopListening();
  // A client that could not reach its server plays alone: it runs the world
  // as the server does (IsServer is true) but does not listen. Closes any
  // connection or listener first.
  void PlayAlone();

 private:
  bool EnsureSocketSystem();
  // Closes the peer and the listener, then stops and releases the socket system.
  void ReleaseSocketSystem();
  void AttachPeer(ITCPClientSocket* peer);
  // Connection lost or refused by us: tells the application, then closes.
  void Drop();

  void QueueFrame(uint32_t type, const void* payload, uint32_t length);
  bool FlushSendQueue();
  // Before a drop on a failed send: whether the peer's goodbye waits unread.
  void HearLastWords();
  // -1 the connection dropped, 0 no complete message yet, otherwise the bytes
  // of the message now in m_inbound.
  int ReceiveMessage();
  int TakeBufferedMessage();
  void Deliver();

  bool PumpServer();
  bool PumpClient();
  void SendHello();
  // Tells a client that comes while another is here that the game is full.
  void TurnAwayNewcomer();
  bool CheckCredentials();
  void SendCredentials();
  void AcceptServerName();

  // netconnectionhealth.cpp
  void AnnounceFeatures();
  // True when m_inbound is one of the messages the connection handles itself
  // (features, ping, pong), which it then has.
  bool HandleLinkMessage();
  // Drops a peer that is silent or slow to finish the handshake, and sends
  // the pings; false when the connection was dropped.
  bool KeepHealthy();

  NetCallbacks m_callbacks;
  ISocketSys* m_socketSystem = nullptr;    // owned, started by SetCallbacks
  ITCPClientSocket* m_peer = nullptr;      // owned through the socket system; null when none
  ITCPServerSocket* m_listener = nullptr;  // owned through the socket system; server only
  bool m_isServer = false;
  bool m_authenticated = false;
  bool m_handshakeStarted = false;  // server: hello sent; client: credentials sent
  NetMessage m_inbound;             // the message being delivered
  char m_userName[kNameBytes + 1] = {};
  char m_password[kPasswordBytes + 1] = {};
  NetByteQueue m_sendQueue;     // framed bytes the socket has not taken yet
  NetByteQueue m_receiveQueue;  // received bytes not yet making a whole message
  // Receives left in this pump: a peer that floods us cannot keep the frame
  // from ending, and the rest waits in the socket for the next pump.
  static constexpr int kMaxReceivesPerPump = 64;
  int m_receiveBudget = 0;
  uint32_t m_ownFeatures = kOwnFeatures;
  uint32_t m_peerFeatures = 0;  // what the peer announced; 0 until it does
  uint32_t m_attachedMs = 0;    // Orvix::GetTickCount when the peer came
  uint32_t m_lastHeardMs = 0;   // and when anything last arrived from it
  uint32_t m_lastPingMs = 0;
  int32_t m_roundTripMs = -1;
  bool m_peerLeftOnPurpose = false;
  bool m_refusedAsFull = false;
};
