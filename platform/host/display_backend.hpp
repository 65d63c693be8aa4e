#pragma once
#include "platform/runtime/host_link.hpp"

namespace cascata::host {

// A display backend shows a Pc's screen and feeds its keyboard and mouse.
class DisplayBackend : public rt::HostLink {
 public:
  // Called once the program has ended, its exit chain run.
  virtual void finish() {}
  // Called after finish when the program ended on a text page with something on it, once the
  // page is on standard output: a window may keep showing it until the operator is done.
  virtual void holdLastPage() {}
};

}  // namespace cascata::host
