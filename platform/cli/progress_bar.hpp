#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace cascata::cli {

// A bar of long work with the time it has left, redrawn in place on standard error while the
// operator watches it there; nothing at all when standard error is a file or a pipe, or with
// --quiet, so that scripts and logs get only the result lines. Work may be counted from several
// threads at once.
//
//   cli::ProgressBar bar("fotosom", pictures.size(), line.quiet());
//   ... bar.add(1) as each picture is done ...
//   bar.finish();   // the bar's line is cleared, ready for the result lines
class ProgressBar {
 public:
  // Where a bar is drawn and what time it is: the terminal and the wall clock for a program,
  // a test's own for a test.
  struct Terminal {
    std::function<void(std::string_view)> write;
    std::function<std::int64_t()> nowUs;
  };

  ProgressBar(std::string label, std::int64_t totalUnits, bool quiet);
  ProgressBar(std::string label, std::int64_t totalUnits, Terminal terminal);
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;
  ~ProgressBar();

  void add(std::int64_t units);
  void finish();

  // The bar as drawn for so much done after so long: label, bar, percentage, time left.
  static std::string line(std::string_view label, std::int64_t doneUnits, std::int64_t totalUnits,
                          std::int64_t elapsedUs);

 private:
  void draw(std::int64_t nowUs);

  std::string label_;
  std::int64_t totalUnits_;
  Terminal terminal_;
  std::mutex mutex_;
  std::int64_t doneUnits_ = 0;
  std::int64_t startUs_ = 0;
  std::int64_t drawnUs_ = -1;
  std::size_t drawnWidth_ = 0;
  bool finished_ = false;
};

}  // namespace cascata::cli
