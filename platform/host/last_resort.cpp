/*
 * Keeps one release action ready for ends of the process that skip normal unwinding. The terminate
 * and exit handlers and the destructor all take the record out of one atomic pointer, so the
 * release runs at most once, and not at all after a normal end.
 */
#include "platform/host/last_resort.hpp"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {

struct Armed {
  std::string programName;
  std::function<void()> release;
};

// One run at a time in a process; taken out by whichever end comes first.
std::atomic<Armed*> armed{nullptr};

void releaseOnce() {
  Armed* taken = armed.exchange(nullptr);
  if (taken == nullptr) return;
  try {
    taken->release();
  } catch (...) {
    // Nothing more can be done on the way out.
  }
}

std::string failureText() {
  // Rethrowing the exception in flight is the way to learn its type and text; with none in flight
  // the last line answers.
  try {
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown exception";
  }
  return "terminate called";
}

[[noreturn]] void onTerminate() {
  // The message comes before releaseOnce, which empties the pointer that holds the program name.
  if (Armed* current = armed.load(); current != nullptr)
    rt::tellOperator(current->programName + ": internal failure (" + failureText() + "); ended");
  releaseOnce();
  std::abort();
}

// The handlers stay for the life of the process; with nothing armed, releaseOnce returns at once.
void installOnce() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    std::set_terminate(onTerminate);
    std::atexit(releaseOnce);
  });
}

}  // namespace

LastResort::LastResort(std::string programName, std::function<void()> release) {
  installOnce();
  delete armed.exchange(new Armed{std::move(programName), std::move(release)});
}

LastResort::~LastResort() { delete armed.exchange(nullptr); }

}  // namespace cascata::host
