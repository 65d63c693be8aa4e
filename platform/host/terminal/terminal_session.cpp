/*
 * Takes a terminal over for a full-screen program and gives it back. open saves the settings in
 * found, installs the handlers and calls takeOver; restore and resume then switch back and forth
 * until the destructor undoes it all. The state that giving back needs is process-wide, not in the
 * session, because the fatal signal handler runs the same giveBack as restore does. The notice
 * signals only set flags, which takeDisturbed collects later in ordinary code.
 */
#include "platform/host/terminal/terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host/last_page.hpp"

namespace cascata::host {

namespace {

constexpr char kEnterSequence[] = "\x1B[?1049h\x1B[?7l\x1B[?25l";  // alternate screen, no wrap, no cursor
// Undoes kEnterSequence in reverse order, after resetting the colours.
constexpr char kLeaveSequence[] = "\x1B[0m\x1B[?25h\x1B[?7h\x1B[?1049l";
constexpr std::array<int, 7> kFatalSignals = {SIGQUIT, SIGHUP, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr std::array<int, 2> kNoticeSignals = {SIGWINCH, SIGCONT};

// What giving the terminal back needs, kept where a signal handler can reach it: only
// async-signal-safe calls touch it there.
struct Found {
  termios settings{};
  int inFd = -1;
  int outFd = -1;
  int realStderr = -1;  // the original standard error, while a file stands in for it
  int heldStderr = -1;  // that file
};
Found found;
// Makes giveBack do its work once per takeover, whether restore or a fatal signal gets there
// first.
volatile std::sig_atomic_t terminalTaken = 0;
std::atomic<bool> resized{false};
std::atomic<bool> continued{false};
std::array<struct sigaction, kFatalSignals.size()> previousFatal{};
std::array<struct sigaction, kNoticeSignals.size()> previousNotice{};

// Continues after partial writes and EINTR; on another failure the rest is dropped without a
// report.
void writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

// Sends what standard error said meanwhile to the real one, and empties the file.
void releaseHeldStderr() {
  // Standard error has to point at the terminal again before the copy, since the loop writes to
  // STDERR_FILENO and would otherwise append to the very file it reads.
  if (found.heldStderr < 0) return;
  ::dup2(found.realStderr, STDERR_FILENO);
  ::lseek(found.heldStderr, 0, SEEK_SET);
  char buffer[4096];
  for (;;) {
    const ssize_t count = ::read(found.heldStderr, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(count));
  }
  // The held file serves again after a resume. Its offset is rewound along with its length, or the
  // next message would land after a gap of zero bytes.
  if (::ftruncate(found.heldStderr, 0) == 0) ::lseek(found.heldStderr, 0, SEEK_SET);
}

void giveBack() {
  if (!terminalTaken) return;
  // Cleared before the work, so that a fatal signal during the steps below does not start them
  // again.
  terminalTaken = 0;
  writeAll(found.outFd, kLeaveSequence, sizeof kLeaveSequence - 1);
  ::tcsetattr(found.inFd, TCSADRAIN, &found.settings);
  releaseHeldStderr();
}

extern "C" void onFatalSignal(int signalNumber) {
  giveBack();
  // The signal stays blocked while its handler runs, so the raise takes effect on return. By then
  // the previous action is back in place and decides how the process ends.
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    if (kFatalSignals[i] == signalNumber) ::sigaction(signalNumber, &previousFatal[i], nullptr);
  ::raise(signalNumber);
}

extern "C" void onNoticeSignal(int signalNumber) { (signalNumber == SIGCONT ? continued : resized).store(true); }

void installHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &action, &previousFatal[i]);
  action.sa_handler = onNoticeSignal;
  // Interrupted reads and writes carry on, but on Linux poll still fails with EINTR, so a resize
  // ends the wait in read early.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kNoticeSignals.size(); ++i) ::sigaction(kNoticeSignals[i], &action, &previousNotice[i]);
}

void removeHandlers() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) ::sigaction(kFatalSignals[i], &previousFatal[i], nullptr);
  for (std::size_t i = 0; i < kNoticeSignals.size(); ++i) ::sigaction(kNoticeSignals[i], &previousNotice[i], nullptr);
}

bool sameDevice(int a, int b) {
  struct stat first {}, second {};
  // st_rdev identifies the device itself; st_dev would only tell which file system holds its node.
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

// A file to hold standard error while it would draw over the page, when it is that terminal.
void holdStderr(int outFd) {
  if (!::isatty(STDERR_FILENO) || !sameDevice(STDERR_FILENO, outFd)) return;
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/cascata-stderr-XXXXXX";
  // mkstemp writes the final name over the XXXXXX, hence the modifiable string. Unlinked at once,
  // the file lives on through its descriptor and leaves no name behind, even after a crash.
  const int held = ::mkstemp(path.data());
  if (held < 0) return;
  ::unlink(path.c_str());
  found.heldStderr = held;
  found.realStderr = ::dup(STDERR_FILENO);
}

}  // namespace

TerminalSession::TerminalSession(int inFd, int outFd) : inFd_(inFd), outFd_(outFd) {}

std::unique_ptr<TerminalSession> TerminalSession::open(int inFd, int outFd, std::string& reason) {
  if (!::isatty(inFd) || !::isatty(outFd)) {
    reason = "standard input and output are not a terminal";
    return nullptr;
  }
  // found.inFd doubles as the mark that a session exists; the destructor sets it back to -1.
  if (found.inFd >= 0) {
    reason = "the terminal is already in use";
    return nullptr;
  }
  std::unique_ptr<TerminalSession> session(new TerminalSession(inFd, outFd));
  if (::tcgetattr(inFd, &found.settings) != 0) {
    reason = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  // From here the destructor takes this session for the owner of found. A failure above leaves
  // inFd at -1 and nothing to undo; a failing takeOver below is undone as the pointer is
  // destroyed.
  found.inFd = inFd;
  found.outFd = outFd;
  holdStderr(outFd);
  installHandlers();
  if (!session->takeOver(reason)) return nullptr;
  return session;
}

bool TerminalSession::takeOver(std::string& reason) {
  // Starts from the saved settings, not the current ones, so each takeover gives the same result.
  termios raw = found.settings;
  // With ICRNL off, Enter arrives as 13 and stays distinct from Ctrl+J, which is 10.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // With both at 0 a read returns at once with what is there; the waiting is left to poll.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(inFd_, TCSADRAIN, &raw) != 0) {
    reason = std::string("cannot set the terminal up: ") + std::strerror(errno);
    return false;
  }
  // Marked as taken before the enter sequence goes out, so a fatal signal from here on undoes it.
  terminalTaken = 1;
  taken_ = true;
  writeAll(outFd_, kEnterSequence, sizeof kEnterSequence - 1);
  if (found.heldStderr >= 0) ::dup2(found.heldStderr, STDERR_FILENO);
  return true;
}

TerminalSession::~TerminalSession() {
  // A session that never got the terminal has nothing of the process's to put back.
  if (found.inFd != inFd_) return;
  // The handlers stay until the terminal is back, so a fatal signal in between still restores it.
  // The held file is closed only after its messages were copied out.
  restore();
  removeHandlers();
  if (found.heldStderr >= 0) {
    ::close(found.heldStderr);
    ::close(found.realStderr);
  }
  found = Found{};
}

void TerminalSession::restore() {
  giveBack();
  taken_ = false;
}

void TerminalSession::resume() {
  std::string reason;
  // The reason is dropped: after a failure taken_ stays false, and write sends nothing.
  if (!taken_) takeOver(reason);
}

bool TerminalSession::takeDisturbed() {
  // Both flags are cleared before either is acted on, so a resize during a stop is not reported a
  // second time.
  const bool wasResized = resized.exchange(false);
  if (!continued.exchange(false)) return wasResized;
  // A stop from outside (SIGSTOP) may have left the shell's settings behind it.
  if (taken_) {
    // resume does nothing while taken_ is set. The flags are cleared without giveBack, so the held
    // messages stay in their file.
    taken_ = false;
    terminalTaken = 0;
    resume();
  }
  return true;
}

std::unique_ptr<HostTerminal> openHostTerminal(std::string& reason) {
  return TerminalSession::open(STDIN_FILENO, STDOUT_FILENO, reason);
}

bool standardStreamsAreTerminal() { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

bool writeLastPage(const gfx::Screen& screen) {
  const std::string page = lastPageText(screen, ::isatty(STDOUT_FILENO));
  if (page.empty()) return false;
  std::fputs(page.c_str(), stdout);
  std::fflush(stdout);
  return true;
}

TerminalSize TerminalSession::size() const {
  winsize window{};
  // Without a usable answer the size is that of the whole page.
  if (::ioctl(outFd_, TIOCGWINSZ, &window) != 0 || window.ws_row == 0 || window.ws_col == 0) return {25, 80};
  return {window.ws_row, window.ws_col};
}

void TerminalSession::write(std::string_view bytes) {
  if (taken_) writeAll(outFd_, bytes.data(), bytes.size());
}

std::string TerminalSession::read(int timeoutMs) {
  pollfd watch{inFd_, POLLIN, 0};
  // A timeout and an interrupted wait look the same to the caller: no bytes, and hungUp_
  // unchanged.
  if (::poll(&watch, 1, timeoutMs) <= 0) return {};
  // Input goes before the hang-up flags, so bytes sent before the line dropped are still read.
  if ((watch.revents & POLLIN) == 0) {
    hungUp_ = (watch.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return {};
  }
  char buffer[256];
  const ssize_t count = ::read(inFd_, buffer, sizeof buffer);
  // Readable with nothing to read is the end of the line.
  if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN)) hungUp_ = true;
  return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

std::vector<std::uint8_t> TerminalSession::readKeys(int timeoutMs, rt::Clock& clock) {
  const std::string bytes = read(timeoutMs);
  // Taken after the wait, so the bytes carry the time they were read. They are fed before expire
  // runs, which lets them count before a deadline does.
  const std::int64_t nowUs = clock.nowUs();
  std::vector<std::uint8_t> keys = keys_.feed(bytes, nowUs);
  for (std::uint8_t key : keys_.expire(nowUs)) keys.push_back(key);
  return keys;
}

// SIGHUP is 1, so this gives 129, the status shells report for a process ended by that signal.
int TerminalSession::stopStatus() const { return hungUp_ ? 128 + SIGHUP : 0; }

}  // namespace cascata::host
