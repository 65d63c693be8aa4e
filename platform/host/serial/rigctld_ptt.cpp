/*
 * Keys a rig through the rigctld daemon over TCP, on a thread of its own, so that hold never waits
 * for the network. hold, settle and run share the wanted and told states under lock_, and changed_
 * wakes whoever waits for them. run passes on what is owed through tell, exchange and
 * connectDaemon with the lock released; the socket belongs to that thread until the destructor has
 * joined it. RigKeyedSerial turns the serial lines into calls of hold, with or without a real port
 * behind it.
 */
#include "platform/host/serial/rigctld_ptt.hpp"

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
#include <chrono>
#include <cstring>

#include "platform/runtime/operator_channel.hpp"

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
  // Winsock must be started once before any other socket call; the static does this at the first
  // socket and remembers a failure.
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
// Without this flag, sending to a daemon that has closed the connection would raise SIGPIPE and
// end the process.
constexpr int kSendFlags = MSG_NOSIGNAL;
int lastSocketError() { return errno; }
bool connectPending(int error) { return error == EINPROGRESS; }
std::string socketErrorText(int error) { return std::strerror(error); }
void closeSocket(Handle handle) { ::close(handle); }
Handle openSocket(const addrinfo& entry) {
  const Handle handle = ::socket(entry.ai_family, entry.ai_socktype | SOCK_CLOEXEC, entry.ai_protocol);
  // Non-blocking, so that connect returns at once and awaitSocket sets the time limit.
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
  // An error or a hang-up also counts as ready; the recv or getsockopt that follows tells them
  // apart.
  return result > 0;
}

}  // namespace

RigctldKeyer::RigctldKeyer(RigctldAddress address) : address_(std::move(address)), thread_([this] { run(); }) {}

RigctldKeyer::~RigctldKeyer() {
  {
    std::unique_lock lock(lock_);
    heldBy_ = 0;
    wanted_ = false;
    changed_.notify_all();
    // A keyed rig is released before the thread goes; a daemon that never answers does not
    // hold the end of the program beyond its time limits.
    changed_.wait_for(lock, std::chrono::milliseconds(kConnectMs + kAnswerMs + 500),
                      [this] { return !busy_ && told_ == wanted_ && keyingsTold_ == keyings_; });
    // Set only after the wait, because run tests stopping_ first and would leave without sending
    // the release.
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
  // Only after the join, as the thread uses the socket without holding the lock.
  disconnect();
}

void RigctldKeyer::hold(int portNumber, bool keyed) {
  std::lock_guard lock(lock_);
  // One bit for each port, so the rig stays keyed until the last one lets go: ports 0 and 1 give
  // 3, and releasing port 0 leaves 2.
  const unsigned bit = 1u << portNumber;
  heldBy_ = keyed ? heldBy_ | bit : heldBy_ & ~bit;
  // Counts the changes from idle to keyed. If a port keys and releases before the thread wakes,
  // wanted_ equals told_ again and only this count shows that a keying is owed; run then sends "T
  // 1" and, on its next turn, "T 0".
  if (heldBy_ != 0 && !wanted_) ++keyings_;
  wanted_ = heldBy_ != 0;
  changed_.notify_all();
}

void RigctldKeyer::settle() {
  std::unique_lock lock(lock_);
  // Returns once the latest state has been passed on or has failed to get through; fault() tells
  // which.
  changed_.wait(lock, [this] { return stopping_ || (!busy_ && told_ == wanted_ && keyingsTold_ == keyings_); });
}

dev::LinkFault RigctldKeyer::fault() const {
  std::lock_guard lock(lock_);
  return fault_;
}

void RigctldKeyer::run() {
  std::unique_lock lock(lock_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || told_ != wanted_ || keyingsTold_ != keyings_; });
    if (stopping_) return;
    // A keying missed is passed on first; its release follows on the next turn.
    const bool keyed = wanted_ || keyingsTold_ != keyings_;
    // Several keyings missed in the meantime are passed on as one.
    keyingsTold_ = keyings_;
    // Tells settle and the destructor that an exchange is under way while the lock is free.
    busy_ = true;
    lock.unlock();
    std::string why;
    const bool heard = tell(keyed, why);
    lock.lock();
    busy_ = false;
    // A daemon that did not hear is not asked again until the program changes its mind.
    told_ = keyed;
    if (heard) {
      fault_ = dev::LinkFault::None;
      lastProblem_.clear();
    } else {
      // Depends on the wording that exchange gives why: "refused" means that the daemon answered
      // but said no.
      fault_ = why.rfind("refused", 0) == 0 ? dev::LinkFault::Failed : dev::LinkFault::NotFound;
      // The same problem is reported once, until a success clears lastProblem_ or another problem
      // replaces it.
      if (why != lastProblem_) {
        lastProblem_ = why;
        rt::tellOperator("CASCATA_PTT: rigctld at " + where() + " " + why + ": the transmitter is not keyed through it");
      }
    }
    changed_.notify_all();
  }
}

bool RigctldKeyer::tell(bool keyed, std::string& why) {
  // A connection the daemon dropped (restarted since, say) gets one fresh try.
  for (int attempt = 0; attempt < 2; ++attempt)
    if (exchange(keyed, why)) return true;
  return false;
}

bool RigctldKeyer::exchange(bool keyed, std::string& why) {
  if (socket_ < 0 && !connectDaemon(why)) return false;
  const std::string command = keyed ? "T 1\n" : "T 0\n";
  std::string answer;
  const Handle handle = static_cast<Handle>(socket_);
  const bool sent =
      ::send(handle, command.data(), static_cast<int>(command.size()), kSendFlags) == static_cast<int>(command.size());
  // Reads until a whole line is there, since TCP may deliver it in pieces. The time limit applies
  // to each wait, not to the whole answer.
  while (sent && answer.find('\n') == std::string::npos && awaitSocket(handle, POLLIN, kAnswerMs)) {
    char buffer[64];
    const auto got = ::recv(handle, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
  if (answer.find('\n') == std::string::npos) {
    why = sent ? "does not answer" : "went away";
    // Dropping the connection keeps a late answer from being taken as the reply to the next
    // command.
    disconnect();
    return false;
  }
  answer.erase(answer.find('\n'));
  // "RPRT 0" is the daemon's report of success; another number is an error code.
  if (answer != "RPRT 0") {
    why = "refused " + command.substr(0, 3) + " (" + answer + ")";
    disconnect();
    return false;
  }
  return true;
}

bool RigctldKeyer::connectDaemon(std::string& why) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (const int error = ::getaddrinfo(address_.host.c_str(), address_.port.c_str(), &hints, &found); error != 0) {
    why = std::string("cannot be found (") + ::gai_strerror(error) + ")";
    return false;
  }
  why = "is not there";
  // A host name may stand for several addresses, IPv6 and IPv4; they are tried in turn until one
  // connects.
  for (addrinfo* entry = found; entry != nullptr && socket_ < 0; entry = entry->ai_next) {
    const Handle candidate = openSocket(*entry);
    if (!valid(candidate)) continue;
    int error = 0;
    if (::connect(candidate, entry->ai_addr, static_cast<int>(entry->ai_addrlen)) != 0) {
      error = lastSocketError();
      if (connectPending(error)) {
        // Writable only means that the attempt is over. SO_ERROR says how it ended, with 0 for
        // connected.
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
      why = "is not there (" + socketErrorText(error) + ")";
      closeSocket(candidate);
    }
  }
  ::freeaddrinfo(found);
  return socket_ >= 0;
}

void RigctldKeyer::disconnect() {
  if (socket_ < 0) return;
  closeSocket(static_cast<Handle>(socket_));
  socket_ = -1;
}

void RigKeyedSerial::setControlLines(bool dtr, bool rts) {
  dtr_ = dtr;
  rts_ = rts;
  // Only notes the state and wakes the keyer's thread, so the real lines below are not held up by
  // the daemon.
  keyer_.hold(portNumber_, dtr || rts);
  if (inner_) inner_->setControlLines(dtr, rts);
}

dev::ModemInputs RigKeyedSerial::inputLines() {
  if (inner_) return inner_->inputLines();
  // Without a real port the outputs are looped back, RTS to CTS and DTR to DSR and DCD.
  return {rts_, dtr_, false, dtr_};
}

dev::LinkFault RigKeyedSerial::fault() const {
  // The port's own fault comes before the daemon's.
  if (inner_ && inner_->fault() != dev::LinkFault::None) return inner_->fault();
  return keyer_.fault();
}

}  // namespace cascata::host
