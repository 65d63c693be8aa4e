#pragma once
#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <string>
#include <thread>

namespace cascata::test_support {

#ifdef _WIN32
using Socket = SOCKET;
using AddressSize = int;
inline void closeSocket(Socket socket) { ::closesocket(socket); }
#else
using Socket = int;
using AddressSize = socklen_t;
inline void closeSocket(Socket socket) { ::close(socket); }
#endif

// A socket bound to a loopback port the system picked, not listening.
inline Socket boundLoopbackSocket(std::string& port) {
#ifdef _WIN32
  static const bool started = [] {
    WSADATA data;
    return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  (void)started;
#endif
  const Socket probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  AddressSize size = sizeof address;
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  port = std::to_string(ntohs(address.sin_port));
  return probe;
}

// A loopback TCP port nobody listens on now, free for a daemon to take.
inline std::string freeLoopbackPort() {
  std::string port;
  closeSocket(boundLoopbackSocket(port));
  return port;
}

// A loopback TCP port held bound and never listened on while this lives: a connection to it
// is refused. A port merely free now may be taken meanwhile by a daemon another test starts,
// or be picked as the connecting socket's own port, which then connects to itself.
class DeadLoopbackPort {
 public:
  DeadLoopbackPort() : socket_(boundLoopbackSocket(port_)) {}
  ~DeadLoopbackPort() { closeSocket(socket_); }
  DeadLoopbackPort(const DeadLoopbackPort&) = delete;
  DeadLoopbackPort& operator=(const DeadLoopbackPort&) = delete;
  const std::string& port() const { return port_; }

 private:
  std::string port_;
  Socket socket_;
};

// The rigctld protocol's keying as the test's own loopback server speaks it, on every system:
// "T 1" and "T 0" set the PTT and are answered "RPRT 0". One client at a time, as a keyer is.
class FakeRigctld {
 public:
  FakeRigctld() : listener_(boundLoopbackSocket(port_)) {
    ::listen(listener_, 1);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeRigctld() {
    stopping_ = true;
    // A connection of its own wakes the accept; the server then sees it should stop.
    const Socket waker = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port_)));
    ::connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof address);
    thread_.join();
    closeSocket(waker);
    closeSocket(listener_);
  }
  FakeRigctld(const FakeRigctld&) = delete;
  FakeRigctld& operator=(const FakeRigctld&) = delete;

  const std::string& port() const { return port_; }
  bool keyed() const { return keyed_; }

 private:
  void serve() {
    while (!stopping_) {
      const Socket client = ::accept(listener_, nullptr, nullptr);
      std::string pending;
      char buffer[64];
      int got;
      while (!stopping_ && (got = static_cast<int>(::recv(client, buffer, sizeof buffer, 0))) > 0) {
        pending.append(buffer, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
          const std::string line = pending.substr(0, end);
          if (line == "T 1" || line == "T 0") keyed_ = line == "T 1";
          ::send(client, "RPRT 0\n", 7, 0);
        }
      }
      closeSocket(client);
    }
  }

  std::string port_;
  Socket listener_;
  std::atomic<bool> stopping_{false}, keyed_{false};
  std::thread thread_;
};

}  // namespace cascata::test_support

// The daemon is started as a process of the build machine's own system.
#if __has_include(<spawn.h>)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <thread>

#define CASCATA_TEST_RIGCTLD 1

extern char** environ;

namespace cascata::test_support {

// Hamlib's rig-control daemon on the loopback address, with its dummy rig keyed through the
// rig's own PTT, as a station runs it; stopped when the test ends.
class RigctldDaemon {
 public:
  RigctldDaemon() : port_(freeLoopbackPort()) {
    const std::string portArgument = port_;
    const char* argv[] = {"rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", portArgument.c_str(), nullptr};
    if (::posix_spawnp(&pid_, "rigctld", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
      pid_ = -1;
      return;
    }
    // The daemon takes a moment to listen; the test waits for it, bounded.
    for (int attempt = 0; attempt < 500 && !listening(); ++attempt)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~RigctldDaemon() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  RigctldDaemon(const RigctldDaemon&) = delete;
  RigctldDaemon& operator=(const RigctldDaemon&) = delete;

  bool running() const { return pid_ > 0 && listening(); }
  const std::string& port() const { return port_; }

  // The rig's PTT as another program of the station reads it: "0" or "1".
  std::string ptt() const {
    const std::string command = "rigctl -m 2 -r 127.0.0.1:" + port_ + " t 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "?";
    std::string answer;
    char buffer[128];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) answer += buffer;
    ::pclose(pipe);
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r')) answer.pop_back();
    return answer;
  }

 private:
  bool listening() const {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port_)));
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
  }

  std::string port_;
  pid_t pid_ = -1;
};

}  // namespace cascata::test_support
#endif
