#include "platform/runtime/runtime.hpp"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>
#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <thread>
#endif

#include "platform/runtime/code_page_850.hpp"
#include "platform/runtime/host_names.hpp"

namespace cascata::rt {

namespace {
std::atomic<int> stopSignal{0};

std::atomic<bool> suspendSignal{false};

extern "C" void onStopSignal(int signalNumber) {
#ifdef _WIN32
  // Windows' C library puts the default action back before it calls a handler, and the
  // default ends the process at once: the handler stays for the next signal.
  std::signal(signalNumber, onStopSignal);
#endif
  stopSignal.store(signalNumber);
}
extern "C" void onSuspendSignal(int) { suspendSignal.store(true); }

// Stops the process as the terminal asked, and takes Ctrl+Z over again once it goes on.
void suspendProcess() {
#ifdef SIGTSTP
  std::signal(SIGTSTP, SIG_DFL);
  std::raise(SIGTSTP);
  std::signal(SIGTSTP, onSuspendSignal);
#endif
}

// Pauses longer than this are taken in slices, so a window keeps answering during them.
constexpr int kDelaySliceMs = 15;

#ifdef _WIN32
// Ctrl+C, Ctrl+Break and a closed console window, logoff or shutdown become the same orderly
// end as the signals elsewhere. Windows ends the process as soon as the handler returns from a
// close, so the handler waits there while the main thread runs the exit chain; the process
// ends from the main thread's exit, within the few seconds Windows grants.
BOOL WINAPI onConsoleEvent(DWORD event) {
  const bool closing = event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT;
  stopSignal.store(closing ? SIGTERM : SIGINT);
  if (closing) std::this_thread::sleep_for(std::chrono::seconds(4));
  return TRUE;
}
#endif
}  // namespace

void installStopSignals() {
#ifdef _WIN32
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#endif
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
  // The terminal the station was started from closing (an SSH session dropped) and Ctrl+\ end
  // it in the same order: the default would leave a keyed transmitter and a half-written file.
#ifdef SIGHUP
  // Started under nohup, the program was asked to outlive its terminal.
  if (std::signal(SIGHUP, onStopSignal) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
#endif
#ifdef SIGQUIT
  std::signal(SIGQUIT, onStopSignal);
#endif
#ifdef SIGTSTP
  std::signal(SIGTSTP, onSuspendSignal);
#endif
}

int pendingStopSignal() { return stopSignal.load(); }

Runtime::Runtime(std::string programName, std::unique_ptr<Clock> clock)
    : programName_(std::move(programName)), clock_(std::move(clock)), suspender_(suspendProcess) {}

VirtualClock* Runtime::virtualClock() { return dynamic_cast<VirtualClock*>(clock_.get()); }

void Runtime::noteWritten(const std::string& fileName) {
  if (std::find(writtenFiles_.begin(), writtenFiles_.end(), fileName) == writtenFiles_.end())
    writtenFiles_.push_back(fileName);
}

int Runtime::run(const std::function<void()>& body) {
  int status = 0;
  stoppedBySignal_ = false;
  try {
    body();
    // A signal that came after the last wait is not lost: the run still ends with its status.
    checkStop();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  } catch (const std::exception& failure) {
    status = internalFailure(failure.what());
  } catch (...) {
    status = internalFailure("unknown exception");
  }
  exitChain_.runAll();
  return status;
}

int Runtime::internalFailure(const std::string& what) {
  const std::string line = programName_ + ": internal failure (" + what + "); ended";
  tellOperator(line);
  host_->showFatalMessage(line);
  return kInternalFailureStatus;
}

void Runtime::halt(int status) { throw ProgramExit{status}; }

void Runtime::fatalIo(const std::string& fileName, IoResult code, int osErrno, const std::string& note) {
  std::string line = programName_ + ": I/O error " + std::to_string(static_cast<int>(code)) + " (" +
                     std::string(ioResultText(code)) + ") on \"" + utf8OfCp850(fileName) + "\"";
  if (osErrno != 0) line += ": " + std::string(std::strerror(osErrno));
  if (!note.empty()) line += "; " + note;
  fatal(line, static_cast<int>(code));
}

void Runtime::fatal(const std::string& line, int status) {
  tellOperator(line);
  host_->showFatalMessage(line);
  halt(status);
}

void Runtime::requestStop(int status) {
  if (stopStatus_ < 0) stopStatus_ = status;
}

ExitChain::Token Runtime::addSuspendHandler(ExitChain::Handler handler) {
  suspendHandlers_.emplace_back(nextSuspendToken_, std::move(handler));
  return nextSuspendToken_++;
}

void Runtime::removeSuspendHandler(ExitChain::Token token) {
  std::erase_if(suspendHandlers_, [token](const auto& entry) { return entry.first == token; });
}

void Runtime::checkStop() {
  if (heartbeat_) heartbeat_();
  if (suspendSignal.exchange(false)) {
    for (auto it = suspendHandlers_.rbegin(); it != suspendHandlers_.rend(); ++it) it->second();
    suspender_();
  }
  if (int signalNumber = stopSignal.exchange(0); signalNumber != 0) {
    stoppedBySignal_ = true;
    requestStop(128 + signalNumber);
  }
  if (stopStatus_ >= 0) {
    int status = stopStatus_;
    stopStatus_ = -1;
    halt(status);
  }
}

void Runtime::delayMs(int durationMs) {
  std::int64_t endUs = clock_->nowUs() + static_cast<std::int64_t>(durationMs) * 1000;
  do {
    checkStop();
    host_->service(WaitKind::Delay);
    std::int64_t leftUs = endUs - clock_->nowUs();
    if (leftUs <= 0) break;
    clock_->sleepUs(std::min<std::int64_t>(leftUs, kDelaySliceMs * 1000));
  } while (clock_->nowUs() < endUs);
}

std::string Runtime::currentDirectory() const {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::current_path(error);
  return error ? std::string(".") : dosNameOf(path);
}

}  // namespace cascata::rt
