/*
 * Starts a companion program with posix_spawn and exchanges lines with it over one socket pair
 * that serves as its standard input and output. start() gives the other end and the process id to
 * the object it returns; send() writes whole lines there, and receive() gathers bytes in pending_
 * until a newline completes a line. The destructor closes the socket first, which is how the
 * companion learns that it should end, and then waits a limited time to reap it.
 */
#include "platform/host/serial/companion_process.hpp"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace cascata::host {

std::unique_ptr<CompanionProcess> CompanionProcess::start(const std::filesystem::path& program,
                                                          const std::vector<std::string>& arguments,
                                                          std::string& why) {
  // One socket for both ways: a write to a companion that is gone fails, where a pipe would
  // raise SIGPIPE in this program.
  int ends[2];
  // Close-on-exec keeps both ends out of other programs this one starts; a stray copy of this end
  // would keep the companion's input open after this program is gone. The dup2 copies made below
  // do not carry the flag, so they survive the exec.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    why = std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  // A serial port still open in the companion would not hang up when this program dies.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Ignored and blocked signals are inherited through exec, so the companion gets default actions
  // and an empty mask whatever this program has set for itself.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // argv points into the strings of words, which must stay unchanged until the spawn has returned.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so errno is not consulted here.
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    why = program.string() + ": " + std::strerror(error);
    return nullptr;
  }
  std::unique_ptr<CompanionProcess> companion(new CompanionProcess);
  companion->pid_ = pid;
  companion->socket_ = ends[0];
  return companion;
}

CompanionProcess::~CompanionProcess() {
  ::close(socket_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kEndWaitMs);
  // A companion still busy past the wait ends by itself later; the system takes it in.
  while (::waitpid(pid_, nullptr, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool CompanionProcess::send(std::string_view line) {
  std::string whole(line);
  whole += '\n';
  std::size_t done = 0;
  while (done < whole.size()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE. The
    // socket may take only part of the line, hence the loop.
    const ssize_t sent = ::send(socket_, whole.data() + done, whole.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool CompanionProcess::receive(std::string& line, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Lines already buffered are served before the clock is looked at. With "ok\nfa" pending, line
    // becomes "ok" and "fa" stays for the next call.
    if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Less than a whole millisecond left counts as expired, so poll never gets 0 or a negative
    // value, which would wait forever.
    if (left.count() <= 0) return false;
    pollfd entry{socket_, POLLIN, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buffer[256];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

std::filesystem::path thisProgramFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(".") : self.parent_path();
}

}  // namespace cascata::host
