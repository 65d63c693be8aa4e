/*
 * Exercises how a Runtime ends or suspends a program. Each test builds a Runtime on a
 * VirtualClock, registers handlers that append to a string or set a flag, passes a body to run(),
 * and then checks the returned status against what the handlers left behind. Signals are raised
 * inside the body and are acted on at the following delayMs, not at the raise. Signal dispositions
 * belong to the whole process, so they outlive the Runtime of a single test.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/runtime/runtime.hpp"
#include "tests/support/stop_signals.hpp"

namespace cascata::rt {
namespace {


TEST(ExitChain, RunsEveryHandlerOnceLastRegisteredFirstHoweverTheProgramEnds) {
  struct Case {
    const char* name;
    std::function<void(Runtime&)> body;
    int status;
  };
  const Case cases[] = {
      {"normal end", [](Runtime&) {}, 0},
      {"halt", [](Runtime& rt) { rt.halt(7); }, 7},
      {"stop request", [](Runtime& rt) { rt.requestStop(130); rt.delayMs(10); FAIL() << "not stopped"; }, 130},
  };
  for (const Case& c : cases) {
    Runtime runtime("test", std::make_unique<VirtualClock>());
    std::string order;
    runtime.exitChain().add([&] { order += "a"; });
    auto removed = runtime.exitChain().add([&] { order += "x"; });
    runtime.exitChain().add([&] {
      order += "b";
      // The 55 is also dropped: run() still returns the status of the first ending, 7 in the halt
      // case.
      runtime.halt(55);  // a handler that ends again does not stop the others
    });
    // Removal goes by the token add() returned; without it the order would be "bxa".
    runtime.exitChain().remove(removed);
    EXPECT_EQ(runtime.run([&] { c.body(runtime); }), c.status) << c.name;
    EXPECT_EQ(order, "ba") << c.name;
    // The chain has already run inside run(), so this second call must add nothing to "ba".
    runtime.exitChain().runAll();
    EXPECT_EQ(order, "ba") << c.name << ": handlers ran twice";
  }
}

TEST(ExitChain, EachStopSignalBecomesAnOrderlyEndAtTheNextWait) {
  installStopSignals();
  for (int signalNumber : test_support::orderlyStopSignals()) {
    SCOPED_TRACE(test_support::signalName(signalNumber));
    Runtime runtime("test", std::make_unique<VirtualClock>());
    bool released = false;
    runtime.exitChain().add([&] { released = true; });
    int status = runtime.run([&] {
      std::raise(signalNumber);
      // std::raise returns only after the signal handler has, so a false flag here shows that the
      // handler merely notes the request.
      EXPECT_FALSE(released);
      runtime.delayMs(1);
      ADD_FAILURE() << "the delay should have ended the program";
    });
    // The shell convention for death by signal: SIGTERM, 15, would give 143.
    EXPECT_EQ(status, 128 + signalNumber);
    EXPECT_TRUE(released);
    EXPECT_TRUE(runtime.stoppedBySignal());
    EXPECT_EQ(runtime.run([] {}), 0);
    EXPECT_FALSE(runtime.stoppedBySignal()) << "a run after it starts afresh";
  }
}

#ifdef SIGHUP
// nohup asks a program to outlive its terminal: a SIGHUP ignored at the start stays ignored.
TEST(ExitChain, AProgramStartedUnderNohupGoesOnWhenItsTerminalCloses) {
  // Must come before installStopSignals, which leaves SIGHUP alone only if it finds it ignored.
  std::signal(SIGHUP, SIG_IGN);
  installStopSignals();
  Runtime runtime("test", std::make_unique<VirtualClock>());
  bool delayed = false;
  EXPECT_EQ(runtime.run([&] {
    std::raise(SIGHUP);
    runtime.delayMs(1);
    delayed = true;
  }),
            0);
  EXPECT_TRUE(delayed);
  // Default first, then install again, so that later tests in this process get SIGHUP as a stop
  // signal.
  std::signal(SIGHUP, SIG_DFL);
  installStopSignals();
}
#endif

// An exception the program lets escape is one line and the documented status, the exit chain
// run first (the transmitter unkeyed), never std::terminate with the lines still up.
TEST(ExitChain, AnEscapingExceptionIsOneLineAndTheExitChainStillRuns) {
  struct Case {
    const char* name;
    std::function<void()> body;
    const char* line;
  };
  const Case cases[] = {
      {"std::exception", [] { throw std::runtime_error("basic_ios::clear: iostream error"); },
       "test: internal failure (basic_ios::clear: iostream error); ended\n"},
      {"anything else", [] { throw 42; }, "test: internal failure (unknown exception); ended\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime runtime("test", std::make_unique<VirtualClock>());
    bool released = false;
    runtime.exitChain().add([&] { released = true; });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runtime.run(c.body), Runtime::kInternalFailureStatus);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
    EXPECT_TRUE(released);
  }
}

// Windows has no Ctrl+Z for a console program to be suspended with.
#ifdef SIGTSTP
TEST(ExitChain, CtrlZRunsTheSuspendHandlersBeforeTheProgramSleepsAndGoesOnAfter) {
  Runtime runtime("test", std::make_unique<VirtualClock>());
  installStopSignals();
  std::string order;
  runtime.addSuspendHandler([&] { order += "a"; });
  ExitChain::Token removed = runtime.addSuspendHandler([&] { order += "x"; });
  runtime.addSuspendHandler([&] { order += "b"; });
  runtime.removeSuspendHandler(removed);
  // Takes the place of the real suspension, which would stop the test process; "|" marks the
  // moment of sleep.
  runtime.setSuspender([&] { order += "|"; });
  int status = runtime.run([&] {
    std::raise(SIGTSTP);
    EXPECT_EQ(order, "");
    runtime.delayMs(1);
    std::raise(SIGTSTP);
    runtime.delayMs(1);
  });
  EXPECT_EQ(status, 0);
  // Two rounds of "ba|": unlike the exit chain, suspend handlers stay registered and run again at
  // the next Ctrl+Z.
  EXPECT_EQ(order, "ba|ba|");
}
#endif

}  // namespace
}  // namespace cascata::rt
