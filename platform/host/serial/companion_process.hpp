#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::host {

// A helper program of the suite started by this one and spoken to in lines through its standard
// input and output; its standard error is this program's. It lives in a session (on Windows, a
// process group, without a console) of its own, so that Ctrl+C, Ctrl+Z or a closed terminal
// reach only this program, and it holds none of this program's files or ports open. It sees its
// input end when this program is gone, however it went.
class CompanionProcess {
 public:
  // nullptr and why when it cannot be started.
  static std::unique_ptr<CompanionProcess> start(const std::filesystem::path& program,
                                                 const std::vector<std::string>& arguments, std::string& why);
  // Closes its input, so that it ends by itself, and waits for that within kEndWaitMs; one still
  // busy then (with a daemon that does not answer) finishes on its own after this program.
  ~CompanionProcess();
  CompanionProcess(const CompanionProcess&) = delete;
  CompanionProcess& operator=(const CompanionProcess&) = delete;

  // One line to it (the newline is added); false when it is gone.
  bool send(std::string_view line);
  // Its next line, within timeoutMs; false when none came in time or it is gone.
  bool receive(std::string& line, int timeoutMs);

  static constexpr int kEndWaitMs = 1000;

 private:
  CompanionProcess() = default;

  std::string pending_;  // what came after the last full line
#ifdef _WIN32
  void* process_ = nullptr;
  void* toChild_ = nullptr;
  void* fromChild_ = nullptr;
#else
  int pid_ = -1;
  int socket_ = -1;
#endif
};

// The folder of the running program's executable, where the suite's helper programs are.
std::filesystem::path thisProgramFolder();

}  // namespace cascata::host
