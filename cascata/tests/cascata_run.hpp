/*
 * Runs the built cascata program as a child process for tests and reads back what it printed. The
 * constructor starts the child, signal() and wait() act on it, and the destructor removes one that
 * was not waited for. Output goes to two fixed file names in the current folder, so a later run
 * there replaces an earlier one's.
 */
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/serial/companion_process.hpp"

extern char** environ;

namespace cascata::station::testing {

// cascata as the operator starts it: the built program, with this process's environment and
// some variables of the test's, its standard error kept in a file.
class CascataRun {
 public:
  CascataRun(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables) {
    // The program is looked for beside the test's own folder: a test in X/tests starts
    // X/bin/cascata.
    const std::string program = (host::thisProgramFolder().parent_path() / "bin" / "cascata").string();
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      // An inherited variable that the test sets itself is left out, so each such name reaches the
      // child once, with the test's value.
      if (!variables.contains(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    // These hold pointers into words and environment, so both vectors must be complete by now:
    // growing them could move the strings.
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    for (std::string& entry : environment) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // Descriptors 1 and 2 are redirected in the child alone; the test keeps its own output.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_addopen(&actions, 1, "stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    ::posix_spawn_file_actions_destroy(&actions);
  }
  // A test that stops early must not leave a child running, and the waitpid keeps a killed one
  // from staying a zombie.
  ~CascataRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  CascataRun(const CascataRun&) = delete;
  CascataRun& operator=(const CascataRun&) = delete;

  void signal(int signalNumber) const { ::kill(pid_, signalNumber); }
  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Once reaped, the number may belong to another process, so it is forgotten before the
    // destructor could kill it.
    pid_ = -1;
    // A child ended by SIGTERM, 15, gives 143, the same number as one that exits with 143 by
    // itself.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  static std::vector<std::string> errorLines() { return lines("stderr.txt"); }
  static std::vector<std::string> outputLines() { return lines("stdout.txt"); }
  static std::vector<std::string> lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  }

 private:
  pid_t pid_ = -1;
};

inline int runCascata(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& variables) {
  // The temporary lives until the full expression ends, so wait() is done before its destructor
  // runs.
  return CascataRun(arguments, variables).wait();
}

// Waits, bounded, until the condition holds.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // The condition is tried before the clock is read, so one that already holds succeeds even with
  // a limit of zero. The limit is looked at between tries and does not cut short a slow condition.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace cascata::station::testing
