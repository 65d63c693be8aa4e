/*
 * Runs the companion's loop: it reads command lines from standard input, passes key and unkey to
 * rigctld and answers each on standard output. ProgramInput cuts the input into lines and reports
 * a timeout or the end of input as separate outcomes. Once a key command has come, each wait is
 * limited by the silence that command allowed, counted from the last line heard. If the input ends
 * or the silence runs out while the rig may be keyed, the loop tries to release the rig and
 * returns.
 */
#include "platform/host/serial/keyer_companion.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include <chrono>
#include <cstdio>

#include "platform/host/serial/rigctld_link.hpp"
#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

// Line: a full line was delivered. Nothing: the time ran out. Gone: the input has ended, and an
// unfinished last line is not delivered.
enum class Heard { Line, Nothing, Gone };

// The program's lines on standard input, each waited for within a time limit.
class ProgramInput {
 public:
  // timeoutMs < 0 waits as long as it takes.
  Heard next(std::string& line, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (const std::size_t end = pending_.find('\n'); end != std::string::npos) {
        line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return Heard::Line;
      }
      // -1 is passed on to readSome as no limit; the deadline computed above is then not used.
      int leftMs = -1;
      if (timeoutMs >= 0) {
        leftMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (leftMs <= 0) return Heard::Nothing;
      }
      char buffer[256];
      const long got = readSome(buffer, sizeof buffer, leftMs);
      if (got == 0) return Heard::Nothing;
      if (got < 0) return Heard::Gone;
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }

 private:
  // Bytes read; 0 when none came within leftMs; -1 when the input has ended.
  static long readSome(char* buffer, unsigned long size, int leftMs) {
#ifdef _WIN32
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(leftMs);
    for (;;) {
      DWORD available = 0;
      // The peek fails once the writing end is closed and the pipe is drained, which is how the
      // end of input shows here.
      if (!::PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) return -1;
      if (available > 0) break;
      if (leftMs >= 0 && std::chrono::steady_clock::now() >= deadline) return 0;
      ::Sleep(5);
    }
    DWORD got = 0;
    if (!::ReadFile(input, buffer, size, &got, nullptr) || got == 0) return -1;
    return static_cast<long>(got);
#else
    for (;;) {
      pollfd entry{STDIN_FILENO, POLLIN, 0};
      const int ready = ::poll(&entry, 1, leftMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return -1;
      if (ready == 0) return 0;
      const ssize_t got = ::read(STDIN_FILENO, buffer, size);
      if (got < 0 && errno == EINTR) continue;
      // A read of 0 bytes is the end of input; it becomes -1 because 0 already stands for a
      // timeout.
      return got > 0 ? static_cast<long>(got) : -1;
    }
#endif
  }

  std::string pending_;
};

// Standard output is buffered when it is not a terminal, so without the flush the program would
// wait for an answer still held here.
void answer(const std::string& line) {
  const std::string whole = line + "\n";
  std::fwrite(whole.data(), 1, whole.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

int runKeyerCompanion(const std::string& programName, const RigctldAddress& address) {
#ifdef _WIN32
  // Answers end in a bare newline, as the program reads them.
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // An answer to a program that has just gone must not end the companion before it unkeys.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  RigctldLink rig(address);
  ProgramInput input;
  // Until a release was taken by the daemon, the rig may be keyed.
  bool mayBeKeyed = false;
  // Set by each key command, and used only once mayBeKeyed is true.
  long allowedSilenceMs = 0;
  auto lastHeard = std::chrono::steady_clock::now();
  std::string line, why;
  for (;;) {
    int waitMs = -1;
    if (mayBeKeyed) {
      const auto silent = std::chrono::steady_clock::now() - lastHeard;
      // With 3000 ms allowed and 1200 ms since the last line, the wait is 1800 ms. An overrun
      // gives 0 rather than a negative number, which would mean waiting without end.
      waitMs = static_cast<int>(std::max<long long>(
          0, allowedSilenceMs - std::chrono::duration_cast<std::chrono::milliseconds>(silent).count()));
    }
    const Heard heard = input.next(line, waitMs);
    if (heard == Heard::Gone) {
      // Nobody is left to read an answer, so the outcome of this release is not reported.
      if (mayBeKeyed) rig.tell(false, why);
      return 0;
    }
    if (heard == Heard::Nothing) {
      const bool released = rig.tell(false, why);
      rt::tellOperator(programName + ": not heard from for " + std::to_string(allowedSilenceMs / 1000) +
                       " s while the transmitter was keyed; " +
                       (released ? "released it through rigctld at " + rig.where()
                                 : "rigctld at " + rig.where() + " " + why + ": it may still be keyed"));
      return 0;
    }
    // Any line renews the allowance, so "beat" needs no branch of its own below and gets no
    // answer.
    lastHeard = std::chrono::steady_clock::now();
    const std::string key = KeyerCompanionWords::kKey;
    if (line.rfind(key + " ", 0) == 0) {
      // For "key 3000" the number starts at offset 4. A missing or unreadable number reads as 0
      // and is raised to 1 ms, so the rig is then released almost at once.
      allowedSilenceMs = std::max(1L, std::atol(line.c_str() + key.size() + 1));
      // Set before the daemon is asked, because a request that reports failure may still have
      // keyed the rig.
      mayBeKeyed = true;
      answer(rig.tell(true, why) ? KeyerCompanionWords::kDone : KeyerCompanionWords::kFailed + why);
    } else if (line == KeyerCompanionWords::kUnkey) {
      const bool released = rig.tell(false, why);
      // After a failed release the flag stays set, so the silence limit and the end of input still
      // lead to another try.
      if (released) mayBeKeyed = false;
      answer(released ? KeyerCompanionWords::kDone : KeyerCompanionWords::kFailed + why);
    }
  }
}

}  // namespace cascata::host
