#pragma once
#include "platform/runtime/host_link.hpp"

namespace cascata::host {

// A display backend shows a Pc's screen and feeds its keyboard and mouse.
class DisplayBackend : public rt::HostLink {
 public:
  // Called once the program has ended, its exit chain run.
  virtual void finish() {}
};

}  // namespace cascata::host
