#pragma once
#include <string>
#ifdef _WIN32
#include <windows.h>

#include <filesystem>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace cascata::test_support {

// A process that the system's process list shows as the program at windowsPath, as MMSSTV's
// would be; ended when the test ends. Under Wine a program's command line is its Windows path,
// so elsewhere it is a sleep under that name; on Windows it is a copy of this test program
// under the path's file name, started suspended so that it never runs.
class NamedProcess {
 public:
  explicit NamedProcess(const std::string& windowsPath) {
#ifdef _WIN32
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    folder_ = std::filesystem::temp_directory_path() /
              ("cascata-process-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(++counter()));
    std::filesystem::create_directories(folder_);
    const std::filesystem::path copy = folder_ / windowsPath.substr(windowsPath.find_last_of('\\') + 1);
    std::filesystem::copy_file(self, copy);
    std::string commandLine = "\"" + copy.string() + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    running_ = ::CreateProcessA(copy.string().c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                nullptr, nullptr, &startup, &process_) != 0;
#else
    const char* argv[] = {windowsPath.c_str(), "600", nullptr};
    running_ = ::posix_spawn(&pid_, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ) == 0;
#endif
  }
  ~NamedProcess() { end(); }
  NamedProcess(const NamedProcess&) = delete;
  NamedProcess& operator=(const NamedProcess&) = delete;

  bool running() const { return running_; }

  // Kills the process and returns once it is gone.
  void end() {
#ifdef _WIN32
    if (running_) {
      ::TerminateProcess(process_.hProcess, 1);
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      ::CloseHandle(process_.hThread);
      ::CloseHandle(process_.hProcess);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
#else
    if (running_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
#endif
    running_ = false;
  }

 private:
  bool running_ = false;
#ifdef _WIN32
  static int& counter() {
    static int count = 0;
    return count;
  }
  std::filesystem::path folder_;
  PROCESS_INFORMATION process_{};
#else
  pid_t pid_ = -1;
#endif
};

}  // namespace cascata::test_support
