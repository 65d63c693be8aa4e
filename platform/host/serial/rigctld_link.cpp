/*
 * Sends keying commands to the rig daemon over one TCP connection that stays open between calls.
 * tell() runs exchange() at most twice; exchange() connects when socket_ is -1, sends one command
 * and gathers the answer up to a newline. A failed exchange leaves no socket open, so the next
 * attempt begins on a new one. Sockets are set non-blocking and the waits for connecting and
 * answering go through awaitSocket(); the helpers at the top cover the differences between Winsock
 * and POSIX.
 */
#include "platform/host/serial/rigctld_link.hpp"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

namespace cascata::host {

namespace {

// The few socket calls that differ between the systems.
#ifdef _WIN32
using Handle = SOCKET;
constexpr int kSendFlags = 0;
int lastSocketError() { return WSAGetLastError(); }
bool connectPending(int error) { return error == WSAEWOULDBLOCK; }
std::string socketErrorText(int error) { return "error " + std::to_string(error); }
void closeSocket(Handle handle) { ::closesocket(handle); }
Handle openSocket(const addrinfo& entry) {
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  if (!started) return INVALID_SOCKET;
  const Handle handle = ::socket(entry.ai_family, entry.ai_socktype, entry.ai_protocol);
  u_long nonBlocking = 1;
  if (handle != INVALID_SOCKET) ::ioctlsocket(handle, FIONBIO, &nonBlocking);
  return handle;
}
bool valid(Handle handle) { return handle != INVALID_SOCKET; }
int pollSockets(pollfd* entries, int timeoutMs) { return ::WSAPoll(entries, 1, timeoutMs); }
#else
using Handle = int;
// Without this flag, sending on a connection the peer has closed raises SIGPIPE, which by default
// ends the process; with it, send() just fails.
constexpr int kSendFlags = MSG_NOSIGNAL;
int lastSocketError() { return errno; }
bool connectPending(int error) { return error == EINPROGRESS; }
std::string socketErrorText(int error) { return std::strerror(error); }
void closeSocket(Handle handle) { ::close(handle); }
Handle openSocket(const addrinfo& entry) {
  const Handle handle = ::socket(entry.ai_family, entry.ai_socktype | SOCK_CLOEXEC, entry.ai_protocol);
  // Non-blocking, so that connect() returns at once and awaitSocket() bounds the wait. The flags
  // already set are read first and kept.
  if (handle >= 0) ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) | O_NONBLOCK);
  return handle;
}
bool valid(Handle handle) { return handle >= 0; }
int pollSockets(pollfd* entries, int timeoutMs) { return ::poll(entries, 1, timeoutMs); }
#endif

// Waits for the socket to become readable or writable within the time limit.
bool awaitSocket(Handle socket, short events, int timeoutMs) {
  pollfd entry{};
  entry.fd = socket;
  entry.events = events;
  int result;
  do {
    result = pollSockets(&entry, timeoutMs);
  } while (result < 0 && lastSocketError() == EINTR);
  return result > 0;
}

}  // namespace

// A refusal also uses up the second attempt, and why then holds the reason of the last one.
bool RigctldLink::tell(bool keyed, std::string& why) {
  // A connection the daemon dropped (restarted since, say) gets one fresh try.
  for (int attempt = 0; attempt < 2; ++attempt)
    if (exchange(keyed, why)) return true;
  return false;
}

bool RigctldLink::exchange(bool keyed, std::string& why) {
  if (socket_ < 0 && !connectDaemon(why)) return false;
  const std::string command = keyed ? "T 1\n" : "T 0\n";
  std::string answer;
  const Handle handle = static_cast<Handle>(socket_);
  const bool sent =
      ::send(handle, command.data(), static_cast<int>(command.size()), kSendFlags) == static_cast<int>(command.size());
  // TCP may deliver the answer in pieces: "RPRT" and then " 0\n" takes two turns. Each turn waits
  // up to kAnswerMs.
  while (sent && answer.find('\n') == std::string::npos && awaitSocket(handle, POLLIN, kAnswerMs)) {
    char buffer[64];
    const auto got = ::recv(handle, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  if (answer.find('\n') == std::string::npos) {
    why = sent ? "does not answer" : "went away";
    // The connection must go: an answer arriving late would otherwise be read as the reply to the
    // next command.
    disconnect();
    return false;
  }
  answer.erase(answer.find('\n'));
  if (answer != "RPRT 0") {
    why = "refused " + command.substr(0, 3) + " (" + answer + ")";
    disconnect();
    return false;
  }
  return true;
}

bool RigctldLink::connectDaemon(std::string& why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = ::getaddrinfo(address_.host.c_str(), address_.port.c_str(), &hints, &found); error != 0) {
    why = std::string("cannot be found (") + ::gai_strerror(error) + ")";
    return false;
  }
  why = "is not there";
  for (addrinfo* entry = found; entry != nullptr && socket_ < 0; entry = entry->ai_next) {
    const Handle candidate = openSocket(*entry);
    if (!valid(candidate)) continue;
    int error = 0;
    if (::connect(candidate, entry->ai_addr, static_cast<int>(entry->ai_addrlen)) != 0) {
      error = lastSocketError();
      if (connectPending(error)) {
        // The socket turns writable when the attempt ends, whether it succeeded or not. SO_ERROR
        // tells which, and replaces the pending code in error with 0 on success.
        socklen_t size = sizeof error;
        if (!awaitSocket(candidate, POLLOUT, kConnectMs))
          error = ETIMEDOUT;
        else if (::getsockopt(candidate, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
          error = lastSocketError();
      }
    }
    if (error == 0) {
      socket_ = static_cast<std::intptr_t>(candidate);
    } else {
      // A later address overwrites this, so after a complete failure why describes the last one
      // tried.
      why = "is not there (" + socketErrorText(error) + ")";
      closeSocket(candidate);
    }
  }
  ::freeaddrinfo(found);
  return socket_ >= 0;
}

void RigctldLink::disconnect() {
  if (socket_ < 0) return;
  closeSocket(static_cast<Handle>(socket_));
  socket_ = -1;
}

}  // namespace cascata::host
