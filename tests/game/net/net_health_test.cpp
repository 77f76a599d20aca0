// The connection's own messages (features, ping, goodbye) and its health:
// a silent peer and a handshake that never ends are dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "game/net/netconnection.h"
#include "game/net/netmessages.h"
#include "orvix/platform/platform.h"
#include "tests/game/net/net_test_support.h"
#include "tests/game/net/raw_peer.h"

namespace {

uint32_t g_now = 5000;
uint32_t FakeNow() { return g_now; }

std::vector<uint8_t> U32(uint32_t value) {
  std::vector<uint8_t> bytes(4);
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

class NetHealthTest : public testing::Test {
 protected:
  void SetUp() override {
    StartTestLog();
    g_now = 5000;
    Orvix::SetTickSource(FakeNow);
    ASSERT_TRUE(server.Listen(false, 0));
    port = server.ListeningPort();
  }
  void TearDown() override { Orvix::SetTickSource(nullptr); }

  bool Join() {
    return client.Connect("127.0.0.1", false, port) && PumpUntil({&server, &client}, [&] {
             return client.PeerFeatures() != 0 && server.PeerFeatures() != 0;
           });
  }

  NetConnection server{NetConnection::kAccessPassword, "Ayla"};
  PeerRecorder serverLog{server};
  NetConnection client{NetConnection::kAccessPassword, "Bren"};
  PeerRecorder clientLog{client};
  uint16_t port = 0;
};

}  // namespace

TEST_F(NetHealthTest, EachSideLearnsTheOthersFeaturesAndTheApplicationSeesNoneOfTheLinkMessages) {
  client.SetOwnFeatures(kFeatureRoundTrip);
  ASSERT_TRUE(Join());
  EXPECT_TRUE(server.PeerHas(kFeatureRoundTrip));
  EXPECT_FALSE(server.PeerHas(kFeatureGoodbye));
  EXPECT_FALSE(server.PeerHas(0));
  EXPECT_TRUE(client.PeerHas(kOwnFeatures));
  g_now += NetConnection::kPingIntervalMs;
  PumpUntil({&server, &client}, [&] { return server.RoundTripMs() >= 0 && client.RoundTripMs() >= 0; });
  EXPECT_TRUE(serverLog.messages.empty());
  EXPECT_TRUE(clientLog.messages.empty());
}

// A peer that knows only the game's messages hears the features once and
// nothing else new, however long it stays.
TEST_F(NetHealthTest, APeerThatAnnouncedNothingIsSentOnlyTheFeatures) {
  RawPeer raw;
  ASSERT_TRUE(raw.Connect(port));
  ASSERT_TRUE(raw.Authenticate("Old", server));
  EXPECT_EQ(raw.Read(12, server), Frame(MSG_PEER_FEATURES, 4, U32(kOwnFeatures)));
  for (int second = 0; second < 3; ++second) {
    g_now += 1000;
    raw.Send(Frame(0, 16, std::vector<uint8_t>(16, 0)));  // its hero's state keeps the line alive
    PumpFor({&server}, 20);
  }
  server.SayGoodbye();  // no goodbye either: the connection just closes
  EXPECT_TRUE(raw.SeesClose(server));
  EXPECT_EQ(server.RoundTripMs(), -1);
  ASSERT_EQ(serverLog.messages.size(), 3u);
  EXPECT_EQ(serverLog.messages[0].type, 0u);
}

TEST_F(NetHealthTest, ThePingMeasuresTheRoundTripAndAStrayPongIsNotOne) {
  ASSERT_TRUE(Join());
  g_now += NetConnection::kPingIntervalMs;
  server.Pump();  // the ping leaves at this time
  g_now += 35;
  ASSERT_TRUE(PumpUntil({&client, &server}, [&] { return server.RoundTripMs() >= 0; }));
  EXPECT_EQ(server.RoundTripMs(), 35);

  RawPeer raw;
  client.Disconnect();
  ASSERT_TRUE(PumpUntil({&server}, [&] { return !server.IsConnected(); }));
  ASSERT_TRUE(raw.Connect(port));
  ASSERT_TRUE(raw.Authenticate("Odd", server));
  raw.Send(Frame(MSG_PONG, 4, U32(g_now - 60000)));  // a time never sent
  PumpFor({&server}, 30);
  EXPECT_EQ(server.RoundTripMs(), -1);
}

TEST_F(NetHealthTest, TenSecondsOfSilenceDropTheConnectionOnce) {
  ASSERT_TRUE(Join());
  g_now += NetConnection::kSilenceTimeoutMs;  // exactly the limit: still there
  server.Pump();
  EXPECT_TRUE(server.IsConnected());
  EXPECT_EQ(server.SilenceMs(), NetConnection::kSilenceTimeoutMs);
  g_now += 1;
  EXPECT_FALSE(server.Pump());
  EXPECT_FALSE(server.IsConnected());
  EXPECT_TRUE(server.IsListening());
  EXPECT_EQ(serverLog.drops, 1);
  EXPECT_FALSE(server.PeerLeftOnPurpose());
  EXPECT_TRUE(LogContains("nothing heard from the peer for 10001 ms"));
}

// A client that connects and never finishes the handshake cannot keep the
// server's one slot: after ten seconds it is closed and the next one comes in.
TEST_F(NetHealthTest, AHandshakeNotFinishedInTenSecondsIsClosedAndFreesTheSlot) {
  RawPeer silent;
  ASSERT_TRUE(silent.Connect(port));
  ASSERT_EQ(silent.Read(8, server), Frame(NetConnection::kHello, 0));
  g_now += NetConnection::kHandshakeTimeoutMs + 1;
  EXPECT_TRUE(silent.SeesClose(server));
  EXPECT_TRUE(LogContains("the handshake did not finish within 10000 ms"));
  ASSERT_TRUE(Join());
  EXPECT_EQ(serverLog.names, std::vector<std::string>{"Bren"});
}

// The game sends each tick: a send that meets the closed socket fails before
// the pump has read the goodbye waiting there, and must not make a departure
// look like a lost connection.
TEST_F(NetHealthTest, AGoodbyeUnreadWhenASendFailsStillCounts) {
  ASSERT_TRUE(Join());
  client.SayGoodbye();
  NetMessage state(MSG_PLAYER_STATE);
  state.stream.WriteValue(0.0f);
  for (int tries = 0; tries < 500 && server.IsConnected(); ++tries) {
    server.Send(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(server.IsConnected());
  EXPECT_EQ(serverLog.drops, 1);
  EXPECT_TRUE(server.PeerLeftOnPurpose());
}

TEST_F(NetHealthTest, GoodbyeTellsTheOtherSideItsPeerLeftOnPurpose) {
  ASSERT_TRUE(Join());
  client.SayGoodbye();
  EXPECT_FALSE(client.IsConnected());
  ASSERT_TRUE(PumpUntil({&server}, [&] { return serverLog.drops == 1; }));
  EXPECT_TRUE(server.PeerLeftOnPurpose());
  // The next connection starts without it.
  ASSERT_TRUE(Join());
  EXPECT_FALSE(server.PeerLeftOnPurpose());
  client.Disconnect();
  ASSERT_TRUE(PumpUntil({&server}, [&] { return serverLog.drops == 2; }));
  EXPECT_FALSE(server.PeerLeftOnPurpose());
}
