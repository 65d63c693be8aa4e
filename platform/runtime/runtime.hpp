#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/clock.hpp"
#include "platform/runtime/exit_chain.hpp"
#include "platform/runtime/host_link.hpp"
#include "platform/runtime/io_result.hpp"
#include "platform/runtime/operator_channel.hpp"
#include "platform/runtime/random.hpp"

namespace cascata::rt {

// The moments of making a file at which a test may step in (to kill the program, or send it a
// signal): the temporary file made, one write done, the data synced, the file in its place.
enum class FileStep { Created, Written, Synced, Renamed };

// The run-time library of one program run: its clock, exit chain, host link and random numbers.
// A test can make as many as it likes, one after another, in one process.
class Runtime {
 public:
  Runtime(std::string programName, std::unique_ptr<Clock> clock);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const std::string& programName() const { return programName_; }
  Clock& clock() { return *clock_; }
  // The virtual clock, or nullptr when the run follows the wall.
  VirtualClock* virtualClock();
  ExitChain& exitChain() { return exitChain_; }
  Random& random() { return random_; }
  HostLink& host() { return *host_; }
  void setHost(HostLink* host) { host_ = host ? host : &nullHost_; }

  // An exception that escaped the program: one line, then the exit chain, then this status.
  static constexpr int kInternalFailureStatus = 97;

  // Runs a program body: its exit status, after the exit chain has run, however it ended.
  int run(const std::function<void()>& body);
  // Whether the last run was ended by a signal (or the console's Ctrl+C and close).
  bool stoppedBySignal() const { return stoppedBySignal_; }
  // Ends the program now with the given status (through the exit chain).
  [[noreturn]] void halt(int status);
  // An end the program cannot go past: the line to the operator and, in a window, in a
  // message box; then halt with the status.
  [[noreturn]] void fatal(const std::string& line, int status);
  // A failure the program does not handle: the one-line report, then halt with the code. The
  // file is named as the program holds it, in code page 850; the report shows it in UTF-8.
  [[noreturn]] void fatalIo(const std::string& fileName, IoResult code, int osErrno, const std::string& note = {});

  // For tests: called at every step of making a file, with the file's name.
  using FileStepHook = std::function<void(FileStep, const std::string&)>;
  void setFileStepHook(FileStepHook hook) { fileStepHook_ = std::move(hook); }
  void fileStep(FileStep step, const std::string& fileName) {
    if (step == FileStep::Renamed) noteWritten(fileName);
    if (fileStepHook_) fileStepHook_(step, fileName);
  }
  // The files the run put in place, each once, in the order of their first writing, named as
  // the program named them.
  const std::vector<std::string>& writtenFiles() const { return writtenFiles_; }

  // Signals and a closed window ask for an orderly end; it happens at the next wait, poll or
  // write to a file being made, or when the program ends by itself.
  void requestStop(int status);
  void checkStop();
  // Called at every wait, poll or write that looks for a stop: each pass of the program's loop,
  // for a keeper outside the process that must know the program still runs.
  void setHeartbeat(std::function<void()> heartbeat) { heartbeat_ = std::move(heartbeat); }

  // Ctrl+Z (SIGTSTP) suspends the program at its next wait or poll, as signals end it there;
  // these run first, the last added first, and stay for the next time: what must not stay on
  // while the program sleeps (a keyed transmitter) is released here.
  ExitChain::Token addSuspendHandler(ExitChain::Handler handler);
  void removeSuspendHandler(ExitChain::Token token);
  // What suspends the process once the handlers ran; tests put their own in.
  void setSuspender(std::function<void()> suspender) { suspender_ = std::move(suspender); }

  // Lets time pass for a pause of the program's own, keeping the display alive.
  void delayMs(int durationMs);

  // The current directory, as the host gives it, in the programs' code page.
  std::string currentDirectory() const;

 private:
  std::string programName_;
  std::unique_ptr<Clock> clock_;
  ExitChain exitChain_;
  Random random_;
  NullHost nullHost_;
  HostLink* host_ = &nullHost_;
  int internalFailure(const std::string& what);

  int stopStatus_ = -1;
  bool stoppedBySignal_ = false;
  std::vector<std::pair<ExitChain::Token, ExitChain::Handler>> suspendHandlers_;
  ExitChain::Token nextSuspendToken_ = 1;
  std::function<void()> suspender_;
  FileStepHook fileStepHook_;
  std::vector<std::string> writtenFiles_;

  void noteWritten(const std::string& fileName);
  std::function<void()> heartbeat_;
};

// SIGINT, SIGTERM, SIGHUP and SIGQUIT set a flag that Runtime::checkStop turns into an orderly
// end, 128 + signal;
// SIGTSTP one that it turns into the suspend handlers, then the suspension.
void installStopSignals();
int pendingStopSignal();

}  // namespace cascata::rt
