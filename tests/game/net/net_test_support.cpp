/*
 * Implements the test helpers. PeerRecorder binds its three member functions as a connection's
 * callbacks and stores peer names, message copies and a drop count. PumpUntil and PumpFor drive
 * connections against steady_clock with 200 µs sleeps. Because they use that clock and not the
 * game's tick source, a test that fakes the tick still times out in real time. The remaining
 * functions build addresses and messages, start and search the log, and view a hit-report payload.
 */
#include "tests/game/net/net_test_support.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "orvix/core/logging.h"

// The binding keeps `this`, so the recorder must stay at its address for as long as the connection
// can call it.
PeerRecorder::PeerRecorder(NetConnection& connection) {
  connection.SetCallbacks(
      NetCallbacks::Bind<PeerRecorder, &PeerRecorder::netAuthenticated, &PeerRecorder::netRecvData,
                         &PeerRecorder::netConnectionDropped>(this));
}

void PeerRecorder::netAuthenticated(const char* peerName) { names.emplace_back(peerName); }

void PeerRecorder::netRecvData(NetMessage* message) {
  const uint8_t* data = message->stream.Data();
  // Copies only Size bytes of the payload but records the capacity as well, so a test can tell the
  // stream's allocation apart from what was written.
  messages.push_back(
      {message->type, std::vector<uint8_t>(data, data + message->stream.Size()), message->stream.Capacity()});
  // The hook runs after the copy is stored, so messages already includes the current one when it
  // is called.
  if (onMessage) onMessage(*message);
}

void PeerRecorder::netConnectionDropped() { ++drops; }

bool PumpUntil(std::initializer_list<NetConnection*> connections, const std::function<bool()>& done,
               int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // done() is checked before each round, so a condition that already holds returns true without
  // any pump.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (NetConnection* connection : connections) connection->Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void PumpFor(std::initializer_list<NetConnection*> connections, int milliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (NetConnection* connection : connections) connection->Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

NetAddress LoopbackAddress(uint16_t port) {
  NetAddress address;
  address.address[0] = 127;
  address.address[3] = 1;
  address.port = port;
  return address;
}

void FillMessage(NetMessage& message, uint32_t type, const std::vector<uint8_t>& payload) {
  message.type = type;
  // Resize discards any old contents and sizes the stream to the payload, so the write fits
  // exactly, and an empty payload gives a zero-capacity stream.
  message.stream.Resize(static_cast<uint32_t>(payload.size()));
  message.stream.Write(payload.data(), static_cast<uint32_t>(payload.size()));
}

void StartTestLog() { Orvix::CSingleton<Orvix::COrvixLogger>::Instance().Initialize("/dev/null", 1 << 20); }

bool LogContains(const std::string& text) {
  // A null buffer, before the logger is started, counts as not containing the text.
  const char* log = Orvix::CSingleton<Orvix::COrvixLogger>::Instance().GetBuffer();
  return log != nullptr && std::strstr(log, text.c_str()) != nullptr;
}

bool ConnectOnLoopback(NetConnection& server, NetConnection& client) {
  // If listening or connecting fails, the && stops there and nothing is pumped; otherwise both
  // sides are pumped for up to the default 5000 ms until each has authenticated.
  return server.Listen(false, 0) && client.Connect("127.0.0.1", false, server.ListeningPort()) &&
         PumpUntil({&server, &client}, [&] { return server.IsAuthenticated() && client.IsAuthenticated(); });
}

bool ReadHitReport(const ReceivedMessage& message, HitReportFields* fields) {
  // Ties the struct to the 28-byte payload: seven 4-byte fields with no padding.
  static_assert(sizeof(HitReportFields) == 28);
  // A wrong type or any other payload length is rejected before the copy, so fields is written
  // only on success.
  if (message.type != 6 || message.payload.size() != sizeof(HitReportFields)) return false;
  std::memcpy(fields, message.payload.data(), sizeof(HitReportFields));
  return true;
}
