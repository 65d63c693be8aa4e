#pragma once
#include <functional>
#include <string>

namespace cascata::host {

// What must still happen when a run ends where its exit chain cannot run: std::terminate (an
// exception thrown on another thread, or from a destructor while unwinding) and a library that
// calls exit() in the middle of the run, as Xlib does when its X server goes away or the window
// is destroyed under it. While one lives, those ends run its release once before the process
// goes; a terminate also says so in one line.
class LastResort {
 public:
  LastResort(std::string programName, std::function<void()> release);
  ~LastResort();
  LastResort(const LastResort&) = delete;
  LastResort& operator=(const LastResort&) = delete;
};

}  // namespace cascata::host
