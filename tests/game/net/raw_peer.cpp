/*
 * Builds wire messages by hand and plays a loopback TCP client against a NetConnection under test.
 * Frame writes the type and the length as 4 bytes each in host byte order, then the payload.
 * Credentials makes a 96-byte payload: a 32-byte password field, then a 64-byte name field.
 * Connect must succeed before Send, Read or SeesClose, because these use the socket without
 * checking it. Read and SeesClose pump the given connection while they poll, so the in-process
 * server keeps working, and Authenticate chains these calls into the client's side of the
 * handshake.
 */
#include "tests/game/net/raw_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/game/net/net_test_support.h"

std::vector<uint8_t> Frame(uint32_t type, int32_t length, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> frame(8);
  std::memcpy(frame.data(), &type, 4);
  std::memcpy(frame.data() + 4, &length, 4);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

std::vector<uint8_t> Padded(const char* text, size_t width) {
  std::vector<uint8_t> bytes(width, 0);
  // No terminator is added, so a text of width bytes or more fills the field with no zero at its
  // end.
  std::memcpy(bytes.data(), text, std::min(width, std::strlen(text)));
  return bytes;
}

std::vector<uint8_t> Credentials(const char* password, const char* name) {
  std::vector<uint8_t> payload = Padded(password, 32);
  const std::vector<uint8_t> padded = Padded(name, 64);
  payload.insert(payload.end(), padded.begin(), padded.end());
  return payload;
}

RawPeer::~RawPeer() {
  if (m_socket != nullptr) m_sys.CloseTCPClient(m_socket);
}

bool RawPeer::Connect(uint16_t port) {
  m_socket = m_sys.ConnectTCPByName("127.0.0.1", port, true, false, nullptr);
  return m_socket != nullptr;
}

void RawPeer::Send(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A send may take only part of the bytes, so the loop resumes after the bytes already taken.
    const int sent = m_socket->Send(bytes.data() + done, static_cast<int>(bytes.size() - done));
    ASSERT_GE(sent, 0);
    done += static_cast<size_t>(sent);
  }
}

std::vector<uint8_t> RawPeer::Read(size_t count, NetConnection& pumped) {
  std::vector<uint8_t> bytes(count);
  size_t done = 0;
  const bool complete = PumpUntil({&pumped}, [&] {
    if (done == count) return true;
    const int received = m_socket->Receive(bytes.data() + done, static_cast<int>(count - done));
    if (received < 0) count = 0;
    if (received > 0) done += static_cast<size_t>(received);
    return done == count;
  });
  return complete && count > 0 ? bytes : std::vector<uint8_t>{};
}

bool RawPeer::SeesClose(NetConnection& pumped) {
  char byte;
  return PumpUntil({&pumped}, [&] { return m_socket->Receive(&byte, 1) < 0; });
}

bool RawPeer::Authenticate(const char* name, NetConnection& server) {
  if (Read(8, server) != Frame(NetConnection::kHello, 0)) return false;
  Send(Frame(NetConnection::kCredentials, 96, Credentials(NetConnection::kAccessPassword, name)));
  const std::vector<uint8_t> accepted = Read(8 + 64, server);
  return !accepted.empty() && accepted[0] == NetConnection::kAccepted;
}
