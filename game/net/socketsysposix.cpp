// The socket system: makes, connects and closes sockets and resolves names.
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "game/net/socketposix.h"
#include "game/net/socketposixutil.h"
#include "orvix/memtrack/memtrack.h"

using namespace SocketPosix;

namespace {

const uint8_t kAnyAddress[4] = {0, 0, 0, 0};

// A null local address binds to the wildcard address, which means every local interface.
const uint8_t* BindAddressOf(const NetAddress* localAddress) {
  return localAddress != nullptr ? localAddress->address : kAnyAddress;
}

bool Bind(int handle, const uint8_t address[4], uint16_t port) {
  const sockaddr_in local = ToSockAddr(address, port);
  return bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

// Only digits and dots: a number, never a host name.
bool IsNumeric(const char* text) { return std::strspn(text, "0123456789.") == std::strlen(text); }

// Connects a non-blocking socket, waiting at most timeoutMs for the answer.
bool ConnectWithin(int handle, const sockaddr_in& remote, int timeoutMs) {
  // A non-blocking connect can finish at once. Otherwise EINPROGRESS, or EINTR, means it goes on
  // in the background.
  if (connect(handle, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) == 0) return true;
  if (errno != EINPROGRESS && errno != EINTR) return false;

  // The deadline is fixed once, so a poll cut short by a signal waits only for the time that is
  // left. For example, with 3000 ms and an interrupt at 1200 ms, the next poll gets about 1800 ms.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Stops at zero or below; a negative poll timeout would mean waiting forever.
    if (left.count() <= 0) return false;
    pollfd watch{handle, POLLOUT, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    // Writable means the connect has ended, whether it succeeded or failed.
    if (ready > 0) break;
    // A result of 0 is the timeout; any error other than EINTR is a failure.
    if (ready == 0 || errno != EINTR) return false;
  }
  int error = 0;
  // A refused connect also shows as writable, so SO_ERROR is what tells success from refusal.
  return GetIntOption(handle, SOL_SOCKET, SO_ERROR, error) && error == 0;
}

}  // namespace

// POSIX sockets need no library start-up, so there is nothing to do here.
bool SocketSysPosix::Startup() { return true; }

int SocketSysPosix::Shutdown() { return 0; }

bool SocketSysPosix::ResolveHost(const char* name, NetAddress& out) {
  if (name == nullptr || name[0] == '\0') return false;
  NetAddress resolved;
  // A dotted quad is parsed here rather than by the resolver, so a part above 255 fails.
  if (IsDottedQuad(name)) {
    if (!ParseDottedQuad(name, resolved)) return false;
  } else {
    // The C library would read "127.1" or "2130706433" as addresses; a text of
    // digits and dots that is not a dotted quad is no host name either.
    if (IsNumeric(name)) return false;
    // The hints ask only for IPv4 stream addresses, so the first result's ai_addr is a
    // sockaddr_in.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || found == nullptr) return false;
    const sockaddr_in* first = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(resolved.address, &first->sin_addr, 4);
    // The list is freed only after the address has been copied out of it.
    freeaddrinfo(found);
  }
  // out is written only on success and is reset first, so its port is 0 whatever the caller passed
  // in.
  out = NetAddress{};
  std::memcpy(out.address, resolved.address, 4);
  return true;
}

bool SocketSysPosix::LookupName(const uint8_t address[4], char* name, size_t size) {
  if (address == nullptr || name == nullptr || size == 0) return false;
  // The port plays no part in a name lookup.
  const sockaddr_in where = ToSockAddr(address, 0);
  char host[NI_MAXHOST];
  // NI_NAMEREQD makes an address without a name fail, instead of giving back its numeric text.
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&where), sizeof where, host, sizeof host, nullptr, 0,
                  NI_NAMEREQD) != 0) {
    return false;
  }
  // strncpy leaves no terminator when the name fills size - 1 bytes, so one is written. A
  // 20-character name into 8 bytes keeps its first 7 characters.
  std::strncpy(name, host, size - 1);
  name[size - 1] = '\0';
  return true;
}

ITCPServerSocket* SocketSysPosix::CreateTCPServer(uint16_t port, int backlog, bool noDelay, bool blocking,
                                                  bool reuseAddress, const NetAddress* localAddress) {
  // SOCK_CLOEXEC closes the handle on exec, so a program the game starts does not inherit the
  // listener.
  const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (handle < 0) return nullptr;
  // Without SO_REUSEADDR Linux refuses the port for a minute after a game with
  // a connection ended; it never lets two listeners share a port. Sharing,
  // which is what reuseAddress asks for, is SO_REUSEPORT here.
  const bool made = SetIntOption(handle, SOL_SOCKET, SO_REUSEADDR, 1) &&
                    (!reuseAddress || SetIntOption(handle, SOL_SOCKET, SO_REUSEPORT, 1)) &&
                    Bind(handle, BindAddressOf(localAddress), port) && listen(handle, backlog) == 0 &&
                    (!noDelay || SetIntOption(handle, IPPROTO_TCP, TCP_NODELAY, 1)) &&
                    (blocking || SetNonBlocking(handle, true));
  if (!made) {
    // The caller tells the player the system's reason (errno).
    const int reason = errno;
    // close may change errno, so the reason is saved before it and put back after.
    close(handle);
    errno = reason;
    return nullptr;
  }
  // Blocking mode and no-delay are stored so that Accept can apply them to each new connection;
  // CloseTCPServer destroys this object.
  return OX_NEW TCPServerSocketPosix(handle, blocking, noDelay);
}

ITCPClientSocket* SocketSysPosix::ConnectTCP(const NetAddress& remote, bool noDelay, bool blocking,
                                             const NetAddress* localAddress) {
  const int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (handle < 0) return nullptr;
  // The socket stays non-blocking while connecting so that ConnectWithin can limit the wait. Only
  // then is it given the mode that was asked for.
  const bool made = (localAddress == nullptr || Bind(handle, localAddress->address, localAddress->port)) &&
                    SetNonBlocking(handle, true) &&
                    ConnectWithin(handle, ToSockAddr(remote.address, remote.port), m_connectTimeoutMs) &&
                    (!noDelay || SetIntOption(handle, IPPROTO_TCP, TCP_NODELAY, 1)) &&
                    SetNonBlocking(handle, !blocking);
  if (!made) {
    close(handle);
    return nullptr;
  }
  // The remote address is kept as it was given, for Remote().
  return OX_NEW TCPClientSocketPosix(remote, handle);
}

ITCPClientSocket* SocketSysPosix::ConnectTCPByName(const char* host, uint16_t port, bool noDelay,
                                                   bool blocking, const NetAddress* localAddress) {
  NetAddress remote;
  if (!ResolveHost(host, remote)) return nullptr;
  remote.port = port;
  return ConnectTCP(remote, noDelay, blocking, localAddress);
}

void SocketSysPosix::CloseUDP(IUDPSocket* socket) {
  if (socket == nullptr) return;
  // The static_cast requires that the socket came from this socket system, which makes every UDP
  // socket as a UDPSocketPosix.
  UDPSocketPosix* udp = static_cast<UDPSocketPosix*>(socket);
  close(udp->Handle());
  OX_DELETE udp;
}

void SocketSysPosix::CloseTCPServer(ITCPServerSocket* socket) {
  if (socket == nullptr) return;
  TCPServerSocketPosix* server = static_cast<TCPServerSocketPosix*>(socket);
  close(server->Handle());
  OX_DELETE server;
}

void SocketSysPosix::CloseTCPClient(ITCPClientSocket* socket) {
  if (socket == nullptr) return;
  TCPClientSocketPosix* client = static_cast<TCPClientSocketPosix*>(socket);
  close(client->Handle());
  OX_DELETE client;
}

IUDPSocket* SocketSysPosix::CreateUDP(uint16_t port, bool blocking, bool reuseAddress,
                                      const NetAddress* localAddress) {
  const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (handle < 0) return nullptr;
  // SO_REUSEADDR is set only when asked for, unlike for the TCP listener, and SO_REUSEPORT is
  // never set here.
  const bool made = (!reuseAddress || SetIntOption(handle, SOL_SOCKET, SO_REUSEADDR, 1)) &&
                    Bind(handle, BindAddressOf(localAddress), port) &&
                    (blocking || SetNonBlocking(handle, true));
  if (!made) {
    close(handle);
    return nullptr;
  }
  return OX_NEW UDPSocketPosix(handle);
}
