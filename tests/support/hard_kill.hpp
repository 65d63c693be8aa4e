#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#ifdef _WIN32
#include <windows.h>

#include <cstdlib>
#include <string>

#include "tests/support/scoped_environment.hpp"
#else
#include <csignal>
#endif

namespace cascata::test_support {

// A kill that gives the program no chance to tidy up, as the system ends a process: SIGKILL,
// or on Windows TerminateProcess, which ends it with the status it is given.
#ifdef _WIN32
constexpr unsigned kKilledStatus = 137;
inline void killThisProcess() { ::TerminateProcess(::GetCurrentProcess(), kKilledStatus); }
inline auto killedHard() { return ::testing::ExitedWithCode(static_cast<int>(kKilledStatus)); }
#else
inline void killThisProcess() { std::raise(SIGKILL); }
inline auto killedHard() { return ::testing::KilledBySignal(SIGKILL); }
#endif

// The folder a death test's statement works in: the test's own, in the child that runs the
// statement too. Where the child is a fork it has it already; on Windows the child is the test
// program started afresh and made a folder of its own on its way to the statement, so it is
// handed the parent's through the environment it inherits. Call it before the death test.
inline std::filesystem::path deathTestFolder(const std::filesystem::path& own) {
#ifdef _WIN32
  static constexpr char kVariable[] = "CASCATA_TEST_DEATH_TEST_FOLDER";
  if (!GTEST_FLAG_GET(internal_run_death_test).empty()) {
    if (const char* parents = std::getenv(kVariable)) return parents;
  }
  setEnvironment(kVariable, own.string().c_str());
#endif
  return own;
}

}  // namespace cascata::test_support
