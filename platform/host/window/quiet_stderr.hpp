#pragma once

namespace cascata::host {

// While it lives, standard error goes nowhere: the libraries under SDL (the Wayland client,
// ALSA) write their own lines there when a display or a sound device is missing, where the
// suite says it once, in its own words.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace cascata::host
