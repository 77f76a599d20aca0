// A peer speaking the wire format by hand through plain sockets, for the
// connection tests that look at the bytes or play a peer that knows only the
// game's basic messages.
#pragma once

#include <cstdint>
#include <vector>

#include "game/net/netconnection.h"
#include "game/net/socketposix.h"

// One framed message: type, length (as given, so that a test can lie), payload.
std::vector<uint8_t> Frame(uint32_t type, int32_t length, const std::vector<uint8_t>& payload = {});
// The text zero-padded (or cut) to `width` bytes.
std::vector<uint8_t> Padded(const char* text, size_t width);
// The payload of message 156.
std::vector<uint8_t> Credentials(const char* password, const char* name);

class RawPeer {
 public:
  ~RawPeer();

  bool Connect(uint16_t port);
  void Send(const std::vector<uint8_t>& bytes);
  // Exactly count bytes, pumping the connection meanwhile; empty on timeout or close.
  std::vector<uint8_t> Read(size_t count, NetConnection& pumped);
  // True once the other side has closed the connection.
  bool SeesClose(NetConnection& pumped);
  // The whole handshake as a client; true when accepted. What the server
  // sends after its acceptance is left unread.
  bool Authenticate(const char* name, NetConnection& server);

 private:
  SocketSysPosix m_sys;
  ITCPClientSocket* m_socket = nullptr;
};
