/*
 * Tests NetConnection end to end over loopback. Each fixture starts a listening server on an
 * ephemeral port. Clients are real NetConnections, or RawPeer sockets that read and write frames
 * byte by byte. PeerRecorder collects the names, messages and drops each side reports, while
 * PumpUntil and PumpFor pump the connections until a condition holds or for a count. The cases
 * cover the handshake frames, wrong passwords, name truncation, payload and queue limits, a second
 * client refused while one plays, and callbacks that reply or disconnect inside a pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/net/netconnection.h"
#include "game/net/socketposix.h"
#include "tests/game/net/net_test_support.h"
#include "tests/game/net/raw_peer.h"

namespace {

const char* const kPassword = NetConnection::kAccessPassword;

class NetConnectionTest : public testing::Test {
 protected:
  void SetUp() override {
    StartTestLog();
    // Port 0 lets the system pick a free port, read back with ListeningPort.
    ASSERT_TRUE(server.Listen(false, 0));
    port = server.ListeningPort();
    ASSERT_NE(port, 0);
  }

  bool ConnectClient(NetConnection& connection) { return connection.Connect("127.0.0.1", false, port); }

  // Waits until the given recorder has the server's name and the server has recorded one more name
  // than before the call, so it also works for a client that connects after an earlier one.
  bool Authenticate(NetConnection& connection, PeerRecorder& recorder) {
    const size_t serverNamesBefore = serverLog.names.size();
    return ConnectClient(connection) && PumpUntil({&server, &connection}, [&] {
             return !recorder.names.empty() && serverLog.names.size() > serverNamesBefore;
           });
  }

  NetConnection server{kPassword, "Ayla"};
  PeerRecorder serverLog{server};
  NetConnection client{kPassword, "Bren"};
  PeerRecorder clientLog{client};
  uint16_t port = 0;
};

}  // namespace

TEST_F(NetConnectionTest, HandshakeTellsEachSideTheOthersNameOnce) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  // Extra pumps after the handshake check that no name is reported a second time.
  PumpFor({&server, &client}, 50);
  EXPECT_EQ(serverLog.names, std::vector<std::string>{"Bren"});
  EXPECT_EQ(clientLog.names, std::vector<std::string>{"Ayla"});
  EXPECT_TRUE(server.IsAuthenticated());
  EXPECT_TRUE(client.IsAuthenticated());
  EXPECT_TRUE(server.IsServer());
  EXPECT_FALSE(client.IsServer());
  EXPECT_TRUE(serverLog.messages.empty());
  EXPECT_TRUE(clientLog.messages.empty());
}

TEST_F(NetConnectionTest, HandshakeOnTheWireIsHelloCredentialsAndTheServersPaddedName) {
  RawPeer raw;
  ASSERT_TRUE(raw.Connect(port));
  // The server greets first, before the client sends anything, with an eight-byte header of type
  // 155 and length 0.
  EXPECT_EQ(raw.Read(8, server), (std::vector<uint8_t>{155, 0, 0, 0, 0, 0, 0, 0}));
  // The credentials are 96 bytes: the password padded to 32, then the name padded to 64, as the
  // payload cases below also build them.
  raw.Send(Frame(156, 96, Credentials(kPassword, "Raw")));
  // The server answers with type 158 and its own name padded to 64 bytes, 72 bytes with the
  // header.
  EXPECT_EQ(raw.Read(8 + 64, server), Frame(158, 64, Padded("Ayla", 64)));
  EXPECT_EQ(serverLog.names, std::vector<std::string>{"Raw"});
}

TEST_F(NetConnectionTest, WrongPasswordIsAnswered157AndTheServerCloses) {
  RawPeer raw;
  ASSERT_TRUE(raw.Connect(port));
  ASSERT_EQ(raw.Read(8, server), Frame(155, 0));
  raw.Send(Frame(156, 96, Credentials("1234", "Mallory")));
  // A wrong password gets a bare 157 frame and the close. The server keeps listening, and the
  // refused peer is not counted as a drop.
  EXPECT_EQ(raw.Read(8, server), Frame(157, 0));
  EXPECT_TRUE(raw.SeesClose(server));
  EXPECT_TRUE(serverLog.names.empty());
  EXPECT_FALSE(server.IsConnected());
  EXPECT_TRUE(server.IsListening());
  EXPECT_EQ(serverLog.drops, 0);
}

TEST_F(NetConnectionTest, ClientWithTheWrongPasswordShowsAuthenticationFailedAndCloses) {
  NetConnection intruder("0000", "Mallory");
  PeerRecorder intruderLog(intruder);
  ASSERT_TRUE(ConnectClient(intruder));
  // The failure is printed to stderr, captured here to check the text shown.
  testing::internal::CaptureStderr();
  bool closed = false;
  // Only the server is pumped by PumpUntil. The intruder is pumped in the predicate, and closed
  // latches the first false its Pump returns once it has closed.
  const bool ended = PumpUntil({&server}, [&] {
    closed = closed || !intruder.Pump();
    return closed;
  });
  const std::string shown = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(ended);
  EXPECT_NE(shown.find("Network error"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Authentication Failed"), std::string::npos) << shown;
  EXPECT_FALSE(intruder.IsConnected());
  EXPECT_FALSE(intruder.IsAuthenticated());
  EXPECT_TRUE(intruderLog.names.empty());
  EXPECT_TRUE(serverLog.names.empty());
}

TEST_F(NetConnectionTest, PeerNamesAreCutAtSixtyFourBytesAndShortCredentialsGiveAnEmptyName) {
  const struct {
    const char* label;
    std::vector<uint8_t> payload;
    std::string expectedName;
  } cases[] = {
      {"unterminated name",
       [] {
         std::vector<uint8_t> p = Padded(kPassword, 32);
         // Eighty name bytes with no terminator; the server keeps only the first 64.
         p.insert(p.end(), 80, 'N');  // longer than the field, no terminator
         return p;
       }(),
       std::string(64, 'N')},
      {"password only", Padded(kPassword, 32), ""},
  };
  for (const auto& c : cases) {
    RawPeer raw;
    ASSERT_TRUE(raw.Connect(port)) << c.label;
    ASSERT_EQ(raw.Read(8, server), Frame(155, 0)) << c.label;
    // Cleared for each case, so each checks only the name its own peer sent.
    serverLog.names.clear();
    raw.Send(Frame(156, static_cast<int32_t>(c.payload.size()), c.payload));
    ASSERT_EQ(raw.Read(8 + 64, server).size(), 72u) << c.label;
    EXPECT_EQ(serverLog.names, std::vector<std::string>{c.expectedName}) << c.label;
    // Disconnecting frees the server's slot for the next case's RawPeer.
    server.Disconnect();
  }
}

TEST_F(NetConnectionTest, GameMessageSentBeforeTheHandshakeEndsIsIgnoredByTheServer) {
  ASSERT_TRUE(ConnectClient(client));
  NetMessage early;
  // Type 7 goes out before the handshake ends; only the later type 8 may reach the server's
  // recorder.
  FillMessage(early, 7, {1, 2, 3, 4});
  ASSERT_TRUE(client.Send(early));
  ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return client.IsAuthenticated(); }));
  NetMessage later;
  FillMessage(later, 8, {9, 9});
  ASSERT_TRUE(client.Send(later));
  ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !serverLog.messages.empty(); }));
  // Extra pumps let any stray early message arrive before the count of one is checked.
  PumpFor({&server, &client}, 30);
  ASSERT_EQ(serverLog.messages.size(), 1u);
  EXPECT_EQ(serverLog.messages[0].type, 8u);
  EXPECT_EQ(serverLog.messages[0].payload, (std::vector<uint8_t>{9, 9}));
}

TEST_F(NetConnectionTest, MessagesOfZeroAndOfTheLargestLengthArriveWhole) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  // A payload of exactly kMaxPayload bytes holding i * 7 mod 256, so a lost or moved byte changes
  // the comparison; byte 37, for example, holds 259 mod 256 = 3.
  std::vector<uint8_t> largest(NetConnection::kMaxPayload);
  for (size_t i = 0; i < largest.size(); ++i) largest[i] = static_cast<uint8_t>(i * 7);
  NetMessage empty;
  FillMessage(empty, 5, {});
  NetMessage full;
  FillMessage(full, 13, largest);
  ASSERT_TRUE(client.Send(empty));
  ASSERT_TRUE(server.Send(full));
  ASSERT_TRUE(client.Send(full));
  ASSERT_TRUE(PumpUntil({&server, &client},
                        [&] { return serverLog.messages.size() == 2 && clientLog.messages.size() == 1; }));
  EXPECT_EQ(serverLog.messages[0].type, 5u);
  EXPECT_TRUE(serverLog.messages[0].payload.empty());
  EXPECT_EQ(serverLog.messages[0].capacity, 0u) << "reads from an empty message must fail";
  EXPECT_EQ(serverLog.messages[1].payload, largest);
  EXPECT_EQ(serverLog.messages[1].capacity, largest.size());
  EXPECT_EQ(clientLog.messages[0].type, 13u);
  EXPECT_EQ(clientLog.messages[0].payload, largest);
}

TEST_F(NetConnectionTest, PayloadAboveTheLimitIsRefusedAndTheConnectionGoesOn) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  // kMaxPayload + 1 is 4097 bytes. Send refuses it and logs the sizes without sending, so the next
  // message still goes through on the same connection.
  NetMessage tooLarge(2, NetConnection::kMaxPayload + 1);
  tooLarge.stream.Write(std::vector<uint8_t>(NetConnection::kMaxPayload + 1, 1).data(),
                        NetConnection::kMaxPayload + 1);
  EXPECT_FALSE(client.Send(tooLarge));
  EXPECT_TRUE(LogContains("NetConnection::Send: message 2 has 4097 bytes, more than 4096; not sent"));
  NetMessage fine;
  FillMessage(fine, 3, {42});
  ASSERT_TRUE(client.Send(fine));
  ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !serverLog.messages.empty(); }));
  EXPECT_EQ(serverLog.messages[0].type, 3u);
  EXPECT_EQ(serverLog.drops, 0);
}

// A third player is told, not left waiting; one that knows only the basic
// handshake sees an unknown type and the close. The slot stays with the one
// who plays, and is free again once that one leaves.
TEST_F(NetConnectionTest, ASecondClientIsToldTheGameIsFullAndComesInOnceTheFirstLeft) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  NetConnection second(kPassword, "Cato");
  PeerRecorder secondLog(second);
  ASSERT_TRUE(ConnectClient(second));
  // The second client is refused while the first plays; it ends disconnected, with one drop
  // recorded on its own side.
  ASSERT_TRUE(PumpUntil({&server, &client, &second}, [&] { return !second.IsConnected(); }));
  EXPECT_TRUE(second.RefusedAsFull());
  EXPECT_EQ(secondLog.drops, 1);
  EXPECT_TRUE(secondLog.names.empty());
  RawPeer old;
  ASSERT_TRUE(old.Connect(port));
  // The kGameFull frame comes in place of the usual 155 greeting.
  EXPECT_EQ(old.Read(8, server), Frame(NetConnection::kGameFull, 0));
  EXPECT_TRUE(old.SeesClose(server));
  EXPECT_TRUE(client.IsAuthenticated());
  EXPECT_EQ(serverLog.drops, 0);

  client.Disconnect();
  // Waiting until the server records the drop makes sure the slot is free before the second client
  // retries.
  ASSERT_TRUE(PumpUntil({&server}, [&] { return serverLog.drops == 1; }));
  ASSERT_TRUE(ConnectClient(second));
  ASSERT_TRUE(PumpUntil({&server, &second}, [&] { return second.IsAuthenticated(); }));
  EXPECT_FALSE(second.RefusedAsFull());
  EXPECT_EQ(serverLog.names, (std::vector<std::string>{"Bren", "Cato"}));
  EXPECT_EQ(secondLog.names, std::vector<std::string>{"Ayla"});
}

TEST_F(NetConnectionTest, PeerThatClosesIsReportedDroppedOnce) {
  // Runs once with the client closing and once with the server closing, each on a fresh pair
  // listening on its own ephemeral port.
  for (bool serverCloses : {false, true}) {
    NetConnection host(kPassword, "Host");
    PeerRecorder hostLog(host);
    ASSERT_TRUE(host.Listen(false, 0));
    NetConnection guest(kPassword, "Guest");
    PeerRecorder guestLog(guest);
    ASSERT_TRUE(guest.Connect("127.0.0.1", false, host.ListeningPort()));
    ASSERT_TRUE(
        PumpUntil({&host, &guest}, [&] { return host.IsAuthenticated() && guest.IsAuthenticated(); }));

    NetConnection& closer = serverCloses ? host : guest;
    NetConnection& survivor = serverCloses ? guest : host;
    PeerRecorder& closerLog = serverCloses ? hostLog : guestLog;
    PeerRecorder& survivorLog = serverCloses ? guestLog : hostLog;
    closer.Disconnect();
    int pumpsClosed = 0;
    // PumpUntil pumps only the closer. The survivor is pumped in the predicate to count the pumps
    // that return false, which must be exactly one.
    PumpUntil({&closer}, [&] {
      if (!survivor.Pump()) ++pumpsClosed;
      return survivorLog.drops > 0;
    });
    // Further pumps check that the drop is not reported again.
    PumpFor({&closer, &survivor}, 50);
    EXPECT_EQ(survivorLog.drops, 1) << (serverCloses ? "server closes" : "client closes");
    EXPECT_EQ(pumpsClosed, 1);
    EXPECT_EQ(closerLog.drops, 0) << "closing it ourselves is no drop";
    EXPECT_FALSE(survivor.IsConnected());
    EXPECT_FALSE(survivor.IsAuthenticated());
  }
}

TEST_F(NetConnectionTest, LengthHeaderOutsideTheLimitDropsTheConnectionAndTheServerGoesOn) {
  // Lengths just past the limit, negative, and the int32 extremes. Each is logged with the claimed
  // number and ends that connection with no message delivered.
  for (int32_t length : {NetConnection::kMaxPayload + 1, -1, INT_MIN, INT_MAX}) {
    const int dropsBefore = serverLog.drops;
    RawPeer raw;
    ASSERT_TRUE(raw.Connect(port));
    ASSERT_TRUE(raw.Authenticate("Raw", server)) << length;
    // A type 6 header with the bad length, followed by 64 filler bytes.
    raw.Send(Frame(6, length, std::vector<uint8_t>(64, 0xEE)));
    EXPECT_TRUE(raw.SeesClose(server)) << length;
    EXPECT_EQ(serverLog.drops, dropsBefore + 1) << length;
    EXPECT_TRUE(serverLog.messages.empty()) << length;
    EXPECT_TRUE(LogContains("NetConnection: message 6 claims " + std::to_string(length) +
                            " payload bytes, outside 0 to 4096; dropping the connection"))
        << length;
  }
  ASSERT_TRUE(Authenticate(client, clientLog)) << "the server still serves the next client";
}

TEST_F(NetConnectionTest, PeerThatStopsReadingIsDroppedOnceTheQueuePassesOneMebibyte) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  NetMessage block;
  // Full-size blocks make the queue reach kMaxQueuedBytes in as few sends as possible.
  FillMessage(block, 2, std::vector<uint8_t>(NetConnection::kMaxPayload, 0x5A));
  uint32_t largestQueue = 0;
  int sends = 0;
  // The client never pumps again: the kernel buffers fill, then our queue.
  while (server.Send(block) && sends < 100000) {
    ++sends;
    largestQueue = std::max(largestQueue, server.QueuedBytes());
  }
  EXPECT_EQ(serverLog.drops, 1);
  EXPECT_FALSE(server.IsConnected());
  // The largest queue seen lies within one whole frame (payload plus 8-byte header) of the cap,
  // and never above it.
  EXPECT_GT(largestQueue, NetConnection::kMaxQueuedBytes - NetConnection::kMaxPayload - 8);
  EXPECT_LE(largestQueue, NetConnection::kMaxQueuedBytes);
  EXPECT_TRUE(LogContains("bytes wait for the peer to read them; dropping it as too slow"));
  // The client learns of the drop only when it is pumped again.
  EXPECT_TRUE(PumpUntil({&server, &client}, [&] { return clientLog.drops == 1; }));
}

TEST_F(NetConnectionTest, CallbacksMayReplyOrDisconnectFromInsideThePump) {
  ASSERT_TRUE(Authenticate(client, clientLog));
  // Inside server.Pump, the callback echoes the first three payload bytes of a type 1 message back
  // as type 101, and disconnects on any other type.
  serverLog.onMessage = [&](NetMessage& message) {
    if (message.type == 1) {
      NetMessage echo;
      FillMessage(echo, 101, std::vector<uint8_t>(message.stream.Data(), message.stream.Data() + 3));
      server.Send(echo);
    } else {
      server.Disconnect();
    }
  };
  NetMessage ask;
  FillMessage(ask, 1, {7, 8, 9});
  NetMessage leave;
  FillMessage(leave, 2, {});
  ASSERT_TRUE(client.Send(ask));
  ASSERT_TRUE(client.Send(leave));
  ASSERT_TRUE(client.Send(ask));  // never delivered: the server has closed by then
  bool serverPumpClosed = false;
  // The server is pumped in the predicate; server.Pump returns false in the pump where its
  // callback disconnected, and the flag keeps that result.
  ASSERT_TRUE(PumpUntil({&client}, [&] {
    serverPumpClosed = serverPumpClosed || !server.Pump();
    return clientLog.drops == 1;
  }));
  EXPECT_TRUE(serverPumpClosed);
  ASSERT_EQ(clientLog.messages.size(), 1u);
  EXPECT_EQ(clientLog.messages[0].type, 101u);
  EXPECT_EQ(clientLog.messages[0].payload, (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_EQ(serverLog.messages.size(), 2u);
  // A disconnect the server makes itself is not counted as a drop.
  EXPECT_EQ(serverLog.drops, 0);
}

TEST_F(NetConnectionTest, NothingToSendToAndNothingToConnectTo) {
  NetMessage message;
  FillMessage(message, 1, {1});
  EXPECT_FALSE(client.Send(message)) << "no peer yet";
  EXPECT_TRUE(client.Pump()) << "pumping an idle connection is harmless";

  NetConnection busy(kPassword, "Busy");
  // A second listener cannot bind the port the fixture's server still holds.
  EXPECT_FALSE(busy.Listen(false, port)) << "the port is taken";
  server.StopListening();
  EXPECT_FALSE(server.IsListening());
  EXPECT_FALSE(client.Connect("127.0.0.1", false, port)) << "nobody listens";
  EXPECT_FALSE(client.IsConnected());
  // Names under .invalid never resolve, so Connect fails at the lookup.
  EXPECT_FALSE(client.Connect("no-such-host.invalid", false, port));
}

TEST(NetConnectionNames, MissingNameIsAnonymousAndLongTextsAreCut) {
  // Passwords longer than 32 characters are cut to 32 on both sides, so the
  // two still match though they differ after that.
  const std::string serverPassword = std::string(32, '7') + "server";
  const std::string clientPassword = std::string(32, '7') + "client";
  // A null name reaches the peer as "anonymous".
  NetConnection server(serverPassword.c_str(), nullptr);
  PeerRecorder serverLog(server);
  ASSERT_TRUE(server.Listen(false, 0));
  const std::string longName(100, 'L');
  NetConnection client(clientPassword.c_str(), longName.c_str());
  PeerRecorder clientLog(client);
  ASSERT_TRUE(client.Connect("127.0.0.1", false, server.ListeningPort()));
  ASSERT_TRUE(PumpUntil({&server, &client}, [&] { return !clientLog.names.empty(); }));
  EXPECT_EQ(clientLog.names, std::vector<std::string>{"anonymous"});
  // The 100-character name arrives cut to 64.
  EXPECT_EQ(serverLog.names, std::vector<std::string>{std::string(64, 'L')});
}

TEST_F(NetConnectionTest, AClientThatCannotConnectPlaysAloneAsAServerThatDoesNotListen) {
  server.StopListening();
  ASSERT_FALSE(client.Connect("127.0.0.1", false, port));
  EXPECT_FALSE(client.IsServer());
  // PlayAlone turns the failed client into a server with no listener and no peer.
  client.PlayAlone();
  EXPECT_TRUE(client.IsServer());
  EXPECT_FALSE(client.IsListening());
  EXPECT_FALSE(client.IsConnected());
  EXPECT_TRUE(client.Pump()) << "a server without a listener has nothing to accept";
  NetMessage message;
  FillMessage(message, 8, {1, 0, 0, 0});
  EXPECT_FALSE(client.Send(message)) << "nobody to send to";
  EXPECT_EQ(clientLog.drops, 0);
}
