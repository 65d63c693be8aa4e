#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/rigctld_daemon.hpp"
#include "tests/support/temp_folder.hpp"

extern char** environ;

namespace cascata::live {
namespace {

// A process of the test, killed at the end if it is still there.
class Child {
 public:
  Child(const std::vector<std::string>& words, const std::vector<std::string>& settings) {
    std::vector<std::string> environment(settings);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> argv, envp;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    if (::posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void kill(int signalNumber) const { ::kill(pid_, signalNumber); }
  // The status it ended with, or -1 when it is still running after a few seconds.
  int awaitEnd() {
    for (int attempt = 0; attempt < 200; ++attempt) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

bool waitUntil(const std::function<bool()>& done) {
  for (int attempt = 0; attempt < 400 && !done(); ++attempt) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return done();
}

std::string lastLine(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

class DisplayLoss : public test_support::InTempFolder {};

// politon-live in a real window on the wall clock, transmitting, when its display goes away: the
// X server killed, the window destroyed with no window manager to stop it, the client
// disconnected. Xlib ends the process there; the lines are still dropped first, and the rig
// keyed through rigctld is released.
TEST_F(DisplayLoss, AWindowThatLosesItsDisplayMidTransmissionEndsUnkeyed) {
  test_support::RigctldDaemon daemon;
  ASSERT_TRUE(daemon.running()) << "rigctld (Debian's libhamlib-utils) must be installed";
  writeFile("tx.script", "wait 300\ntype HELLO\nkey Home\nwait 20000\nkey Esc\n");
  for (const char* how : {"server killed", "window destroyed", "client killed"}) {
    SCOPED_TRACE(how);
    std::remove("trace.txt");
    // The server picks a free display itself and writes its number down a pipe once it listens.
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    Child server({"Xvfb", "-displayfd", std::to_string(told[1]), "-screen", "0", "800x600x24", "-nolisten", "tcp"}, {});
    ::close(told[1]);
    ASSERT_TRUE(server.started()) << "Xvfb must be installed";
    std::string number;
    char digit;
    while (::read(told[0], &digit, 1) == 1 && digit != '\n') number += digit;
    ::close(told[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start";
    const std::string display = ":" + number;
    Child program({CASCATA_POLITON_LIVE},
                  {"DISPLAY=" + display, "CASCATA_DISPLAY=window", "CASCATA_SCRIPT=tx.script", "CASCATA_AUDIO=null",
                   "CASCATA_COM2=loopback", "CASCATA_SERIAL_TRACE=trace.txt",
                   "CASCATA_PTT=rigctld:127.0.0.1:" + daemon.port()});
    ASSERT_TRUE(waitUntil([] { return readFile("trace.txt").find("RTS=1") != std::string::npos; }));
    // The rig is keyed by the companion keyer, a moment after the lines go up.
    EXPECT_TRUE(waitUntil([&] { return daemon.ptt() == "1"; }));
    const std::string xdotool = "DISPLAY=" + display + " xdotool search --name politon-live ";
    if (std::string(how) == "server killed") {
      server.kill(SIGKILL);
    } else {
      const std::string action = std::string(how) == "window destroyed" ? "windowclose" : "windowkill";
      EXPECT_EQ(std::system((xdotool + action + " >/dev/null 2>&1").c_str()), 0);
    }
    EXPECT_EQ(program.awaitEnd(), 1);
    EXPECT_NE(lastLine(readFile("trace.txt")).find("RTS=0 DTR=0"), std::string::npos) << readFile("trace.txt");
    EXPECT_TRUE(waitUntil([&] { return daemon.ptt() == "0"; }));
  }
}

}  // namespace
}  // namespace cascata::live
