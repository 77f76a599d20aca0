// Finding games: the datagrams, and a server's answers over loopback.
#include "game/net/discovery.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "game/net/discoveryresponder.h"
#include "game/net/socketposix.h"
#include "tests/game/net/net_test_support.h"

namespace {

// Builds a reply as ReadReply expects it: ten fixed bytes ending in version 1, the port low byte
// first, a slot byte, a name length byte, then the name with no terminator. Reply("Anna", 3203, 1)
// is 14 + 4 = 18 bytes.
std::vector<uint8_t> Reply(const std::string& name, uint16_t port, uint8_t slotFree) {
  std::vector<uint8_t> bytes = {'P', 'R', 'A', 'E', 'L', 'G', 'A', 'M', 'E', 1};
  bytes.push_back(static_cast<uint8_t>(port));
  bytes.push_back(static_cast<uint8_t>(port >> 8));
  bytes.push_back(slotFree);
  bytes.push_back(static_cast<uint8_t>(name.size()));
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

}  // namespace

TEST(Discovery, RepliesAreReadOnlyWhenWholeAndTheirNamesArePrintable) {
  GameAnnouncement game;
  ASSERT_TRUE(Discovery::ReadReply(Reply("Anna", 3203, 1).data(), 18, &game));
  EXPECT_EQ(std::string(game.name), "Anna");
  EXPECT_EQ(game.port, 3203);
  EXPECT_TRUE(game.slotFree);
  // The name is 6 bytes, giving 20 in all; its non-printable byte is read back as '?'.
  ASSERT_TRUE(Discovery::ReadReply(Reply("B\x1b[2Jx", 4000, 0).data(), 20, &game));
  EXPECT_EQ(std::string(game.name), "B?[2Jx");
  EXPECT_FALSE(game.slotFree);

  std::vector<uint8_t> wrongVersion = Reply("A", 1, 1);
  // Byte 9 is the version.
  wrongVersion[9] = 2;
  std::vector<uint8_t> longerName = Reply("Anna", 1, 1);
  // Byte 13 is the name length; 5 claims one byte more than the four that follow.
  longerName[13] = 5;
  const struct {
    const char* label;
    std::vector<uint8_t> bytes;
  } refused[] = {
      {"a request", {'P', 'R', 'A', 'E', 'L', 'F', 'I', 'N', 'D', 1}},
      {"another version", wrongVersion},
      {"a name past the end", longerName},
      {"a byte after the name",
       [] {
         std::vector<uint8_t> b = Reply("A", 1, 1);
         b.push_back('x');
         return b;
       }()},
      {"port 0", Reply("A", 0, 1)},
      {"a slot neither free nor full", Reply("A", 1, 2)},
      {"a name of 64 bytes", Reply(std::string(64, 'n'), 1, 1)},
      {"cut short",
       [] {
         std::vector<uint8_t> b = Reply("A", 1, 1);
         // Thirteen bytes end just before the name length byte.
         b.resize(13);
         return b;
       }()},
  };
  for (const auto& c : refused)
    EXPECT_FALSE(Discovery::ReadReply(c.bytes.data(), static_cast<int>(c.bytes.size()), &game)) << c.label;

  // A request is recognised only at exactly kRequestBytes and with its fixed leading bytes; one
  // byte short or a changed first byte is refused.
  uint8_t request[Discovery::kRequestBytes];
  Discovery::WriteRequest(request);
  EXPECT_TRUE(Discovery::IsRequest(request, sizeof request));
  EXPECT_FALSE(Discovery::IsRequest(request, sizeof request - 1));
  request[0] = 'X';
  EXPECT_FALSE(Discovery::IsRequest(request, sizeof request));
}

// Ten answers a second at most, whatever comes; malformed requests get none.
TEST(Discovery, TheResponderAnswersRequestsWithinItsRateAndIgnoresTheRest) {
  StartTestLog();
  SocketSysPosix system;
  ASSERT_TRUE(system.Startup());
  // Port 0 lets the system choose the asker's port, read back so replies can be received on it.
  IUDPSocket* asker = system.CreateUDP(0, false, false, nullptr);
  ASSERT_NE(asker, nullptr);
  NetAddress local;
  ASSERT_TRUE(asker->GetLocalAddress(local));
  // A free port for the responder: one the system just gave and took back.
  IUDPSocket* probe = system.CreateUDP(0, false, false, nullptr);
  NetAddress probeAddress;
  ASSERT_TRUE(probe->GetLocalAddress(probeAddress));
  system.CloseUDP(probe);
  DiscoveryResponder responder;
  ASSERT_TRUE(responder.Start(probeAddress.port));

  GameAnnouncement game;
  std::snprintf(game.name, sizeof game.name, "%s", "Host");
  game.port = 3203;
  game.slotFree = true;
  uint8_t request[Discovery::kRequestBytes];
  Discovery::WriteRequest(request);
  const NetAddress server = LoopbackAddress(probeAddress.port);
  asker->SendTo(server, "PRAELFIND", 9);  // too short
  // Three times the per-second limit of valid requests are queued before the responder polls, so
  // the cap, not the supply, limits the replies.
  for (int i = 0; i < 3 * DiscoveryResponder::kMaxRepliesPerSecond; ++i)
    asker->SendTo(server, request, sizeof request);
  // The pause lets the loopback datagrams arrive before polling.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // All ten polls pass the same time value 1000, so they fall in one second and together may
  // answer at most kMaxRepliesPerSecond requests.
  for (int poll = 0; poll < 10; ++poll) responder.Poll(1000, game);

  int replies = 0;
  uint8_t reply[128];
  NetAddress from;
  // Drains every waiting reply until ReceiveFrom returns no bytes; each must parse and carry the
  // host's name.
  for (int received; (received = asker->ReceiveFrom(from, reply, sizeof reply)) > 0;) {
    GameAnnouncement heard;
    ASSERT_TRUE(Discovery::ReadReply(reply, received, &heard));
    EXPECT_EQ(std::string(heard.name), "Host");
    ++replies;
  }
  EXPECT_EQ(replies, DiscoveryResponder::kMaxRepliesPerSecond);
  // The next second answers again.
  asker->SendTo(server, request, sizeof request);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Time value 2000 falls in a new second, so the rate limit has room again.
  responder.Poll(2000, game);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(asker->ReceiveFrom(from, reply, sizeof reply), 0);
  system.CloseUDP(asker);
}
