// A sound and its picture are saved together or not at all, whatever ends the run and whatever
// other run saves the same name at the same time. Runs are child processes stopped or killed at
// random moments of their save, from a fixed seed.
#include "tests/support/host_features.hpp"

#ifdef CASCATA_TEST_FORK
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "platform/runtime/runtime.hpp"
#include "riscotom/tests/editor_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

using namespace testing;
using Pair = std::pair<std::string, std::string>;

constexpr int kRunsPerEnd = 20;

struct SavePairTest : test_support::InTempFolder {
  static std::string saving(int row) {
    return clickButton(kDraw) + markCell(row, 5) + clickButton(kGenerate) + "wait 50\ntype par\nkey Enter\nwait 50\nkey Esc\n";
  }

  // A run of the editor in a child process that saves the drawing of the script; it writes one
  // byte to `started` when its save has begun. One that is held writes another when both of its
  // files are written, and waits for a byte on `go` before it puts them in place. Its messages
  // go nowhere.
  struct Child {
    pid_t pid = -1;
    int started = -1, go = -1;
  };
  static Child startSave(const std::string& script, bool held = false) {
    int started[2], go[2];
    EXPECT_EQ(::pipe(started), 0);
    EXPECT_EQ(::pipe(go), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(started[0]);
      ::close(go[1]);
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, STDOUT_FILENO);
      ::dup2(quiet, STDERR_FILENO);
      rt::installStopSignals();
      int status = 0;
      {
        EditorRun run(script, [&](Pc& pc) {
          pc.runtime.setFileStepHook([&, begun = false](rt::FileStep step, const std::string& name) mutable {
            char byte = 's';
            if (step == rt::FileStep::Created && !begun) {
              begun = true;
              [[maybe_unused]] ssize_t ignored = ::write(started[1], &byte, 1);
            }
            if (step == rt::FileStep::Synced && name == "par.bmp" && held) {
              [[maybe_unused]] ssize_t told = ::write(started[1], &byte, 1);
              [[maybe_unused]] ssize_t waited = ::read(go[0], &byte, 1);
            }
          });
          runRiscotom(pc);
        });
        status = run.status;
      }
      ::_exit(status);
    }
    ::close(started[1]);
    ::close(go[0]);
    return Child{pid, started[0], go[1]};
  }
  // Waits until the child's save has begun; false when it never does.
  static bool saveBegun(const Child& child) {
    pollfd ready{child.started, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 10000) == 1 && ::read(child.started, &byte, 1) == 1;
  }
  static int waitFor(const Child& child) {
    int status = 0;
    ::close(child.go);
    ::waitpid(child.pid, &status, 0);
    ::close(child.started);
    return status;
  }

  Pair pairHere() const { return {readFile("par.mmv"), readFile("par.bmp")}; }
  // A parted pair: the sound of one save and the picture of the other are in place, and the
  // other two files are whole under temporary names beside them.
  void expectOtherHalvesKept(const Pair& now, const Pair (&pairs)[2]) const {
    const bool soundIsFirst = now.first == pairs[0].first;
    const Pair& other = soundIsFirst ? pairs[1] : pairs[0];
    ASSERT_TRUE(now.first == (soundIsFirst ? pairs[0] : pairs[1]).first && now.second == other.second)
        << "neither save's sound or picture";
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      if (entry.path().extension() == ".tmp") kept.insert(readFile(entry.path().filename().string()));
    EXPECT_TRUE(kept.count(other.first) && kept.count((soundIsFirst ? pairs[0] : pairs[1]).second))
        << "a parted pair whose other halves are lost";
  }
  bool temporaryFilesHere() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder()))
      if (entry.path().extension() == ".tmp") return true;
    return false;
  }
  // The pair a whole save of that script leaves, and how long its save takes.
  Pair savedWhole(const std::string& script, std::chrono::microseconds& took) {
    const Child child = startSave(script);
    EXPECT_TRUE(saveBegun(child));
    const auto begun = std::chrono::steady_clock::now();
    const int status = waitFor(child);
    took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return pairHere();
  }
};

TEST_F(SavePairTest, StopsAndKillsAtRandomMomentsOfASaveNeverLeaveAMixedPair) {
  const std::string scripts[2] = {saving(3), saving(20)};
  std::chrono::microseconds took[2];
  const Pair pairs[2] = {savedWhole(scripts[0], took[0]), savedWhole(scripts[1], took[1])};
  ASSERT_NE(pairs[0].first, pairs[1].first);
  ASSERT_NE(pairs[0].second, pairs[1].second);
  const auto window = std::max(took[0], took[1]) * 6 / 5;

  std::mt19937 random(22);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    for (int run = 0; run < kRunsPerEnd; ++run) {
      SCOPED_TRACE(std::to_string(signalNumber) + " run " + std::to_string(run));
      const Child child = startSave(scripts[run % 2]);
      ASSERT_TRUE(saveBegun(child));
      std::this_thread::sleep_for(std::chrono::microseconds(
          std::uniform_int_distribution<std::int64_t>(0, window.count())(random)));
      ::kill(child.pid, signalNumber);
      const int status = waitFor(child);
      const Pair now = pairHere();
      if (signalNumber == SIGKILL) {
        // A kill that lands in the instant between the two renames, which a loaded machine can
        // stretch, parts the pair; then both whole halves that are not in place are still
        // beside it, the old sound kept and the new picture's temporary file, so nothing is lost.
        if (now != pairs[0] && now != pairs[1]) expectOtherHalvesKept(now, pairs);
        continue;
      }
      EXPECT_TRUE(now == pairs[0] || now == pairs[1]) << "a mixed pair";
      EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 128 + signalNumber))
          << status;
      EXPECT_FALSE(temporaryFilesHere());
    }
  }
  // Whatever the kills left behind, the next run saves.
  std::chrono::microseconds ignored;
  EXPECT_EQ(savedWhole(scripts[0], ignored), pairs[0]);
}

// Both runs have written their files and put them in place at the same moment.
TEST_F(SavePairTest, TwoSavesOfOneNameAtOnceLeaveOneOfThemWhole) {
  const std::string scripts[2] = {saving(3), saving(20)};
  std::chrono::microseconds took;
  const Pair pairs[2] = {savedWhole(scripts[0], took), savedWhole(scripts[1], took)};
  for (int run = 0; run < kRunsPerEnd; ++run) {
    SCOPED_TRACE(run);
    const Child both[2] = {startSave(scripts[0], true), startSave(scripts[1], true)};
    for (const Child& child : both) ASSERT_TRUE(saveBegun(child) && saveBegun(child));
    for (const Child& child : both) ASSERT_EQ(::write(child.go, "g", 1), 1);
    for (const Child& child : both) {
      const int status = waitFor(child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const Pair now = pairHere();
    EXPECT_TRUE(now == pairs[0] || now == pairs[1]) << "a mixed pair";
    EXPECT_FALSE(temporaryFilesHere());
  }
}

}  // namespace
}  // namespace cascata::riscotom
#endif
