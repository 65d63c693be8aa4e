// The terminal taken over and given back, on a pseudo-terminal of the test's own.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "platform/host/terminal/terminal_session.hpp"

namespace cascata::host {
namespace {

// Gives each test a new pseudo-terminal. The session works on the slave end, while the test plays
// the terminal at the master end, where it reads what was sent and writes what is typed. The
// slave's settings are saved before a session opens, for asFound to compare with.
class PseudoTerminal : public ::testing::Test {
 protected:
  PseudoTerminal() {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 100;
    EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    EXPECT_EQ(::tcgetattr(slave, &found), 0);
  }
  ~PseudoTerminal() override {
    ::close(slave);
    if (master >= 0) ::close(master);
  }
  // What the program sent to the terminal so far.
  std::string sent() {
    std::string bytes;
    char buffer[512];
    for (;;) {
      pollfd watch{master, POLLIN, 0};
      // With a timeout of 0 poll returns at once, so the loop collects what is waiting and ends
      // instead of blocking.
      if (::poll(&watch, 1, 0) <= 0) return bytes;
      const ssize_t count = ::read(master, buffer, sizeof buffer);
      if (count <= 0) return bytes;
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }
  bool asFound() const {
    termios now{};
    ::tcgetattr(slave, &now);
    // Compares the flag words and the control characters; other fields, such as the speeds, are
    // left out.
    return now.c_iflag == found.c_iflag && now.c_oflag == found.c_oflag && now.c_cflag == found.c_cflag &&
           now.c_lflag == found.c_lflag && std::memcmp(now.c_cc, found.c_cc, sizeof now.c_cc) == 0;
  }
  // A master of -1 means closed, which keeps the destructor from closing it a second time.
  int master = -1, slave = -1;
  termios found{};
};

TEST_F(PseudoTerminal, TakenRawAndGivenBackAsItWasFound) {
  std::string reason;
  std::unique_ptr<TerminalSession> session = TerminalSession::open(slave, slave, reason);
  ASSERT_TRUE(session) << reason;
  termios raw{};
  ::tcgetattr(slave, &raw);
  // Without ICANON keys arrive before Enter is pressed, and without ECHO the terminal does not
  // print them.
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl+C and Ctrl+Z still signal";
  // Alternate screen on, line wrap off, cursor hidden; restore below undoes these in reverse
  // order.
  EXPECT_EQ(sent(), "\x1B[?1049h\x1B[?7l\x1B[?25l");
  EXPECT_EQ(session->size(), (TerminalSize{30, 100}));

  ASSERT_EQ(::write(master, "r\x1B[A", 4), 4);
  EXPECT_EQ(session->read(1000), "r\x1B[A");
  EXPECT_EQ(session->read(0), "");

  session->restore();
  EXPECT_TRUE(asFound());
  EXPECT_EQ(sent(), "\x1B[0m\x1B[?25h\x1B[?7h\x1B[?1049l");
  // Text written between restore and resume is dropped.
  session->write("not shown");
  EXPECT_EQ(sent(), "");
  session->resume();
  EXPECT_FALSE(asFound());
  // Destroying the session gives the terminal back too, here after resume had taken it again.
  session.reset();
  EXPECT_TRUE(asFound());
  EXPECT_FALSE(session) << "a second session may follow";
  EXPECT_TRUE(TerminalSession::open(slave, slave, reason));
}

TEST_F(PseudoTerminal, AProcessKilledByASignalGivesTheTerminalBackFirst) {
  for (int signalNumber : {SIGABRT, SIGQUIT, SIGHUP}) {
    // The block runs in a child process on the same slave, so the settings it leaves behind can be
    // checked from here. The child must still die by the signal itself: if the session does not
    // open or the signal is survived, the exit with 1 fails the expectation.
    EXPECT_EXIT(
        {
          std::string reason;
          auto session = TerminalSession::open(slave, slave, reason);
          if (session) std::raise(signalNumber);
          std::_Exit(1);
        },
        ::testing::KilledBySignal(signalNumber), "");
    EXPECT_TRUE(asFound()) << strsignal(signalNumber);
    const std::string bytes = sent();
    EXPECT_NE(bytes.find("\x1B[?1049l"), std::string::npos) << strsignal(signalNumber);
  }
}

TEST_F(PseudoTerminal, AClosedTerminalIsNoticedAndNoTerminalIsRefused) {
  std::string reason;
  auto session = TerminalSession::open(slave, slave, reason);
  ASSERT_TRUE(session);
  EXPECT_FALSE(session->hungUp());
  ::close(master);
  master = -1;
  // A hang-up reads as empty, just like a read with nothing typed, so hungUp is what tells the two
  // apart.
  EXPECT_EQ(session->read(1000), "");
  EXPECT_TRUE(session->hungUp());
  session.reset();

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  // A pipe cannot serve as the input: no session is returned and the reason is filled in.
  EXPECT_FALSE(TerminalSession::open(pipeEnds[0], slave, reason));
  EXPECT_EQ(reason, "standard input and output are not a terminal");
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace cascata::host
