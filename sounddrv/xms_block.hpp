#pragma once
#include <cstdint>

#include "sounddrv/xms_store.hpp"

namespace cascata::sounddrv {

// The one extended-memory block a program holds at a time, owned: whoever holds it gives it
// back when done, and however the run ends it is given back when the owner goes. On DOS a
// block left allocated is lost until the next reboot.
class XmsBlock {
 public:
  explicit XmsBlock(XmsStore& xms) : xms_(xms) {}
  ~XmsBlock() { release(); }
  XmsBlock(const XmsBlock&) = delete;
  XmsBlock& operator=(const XmsBlock&) = delete;

  // XmsInit, then XmsAlloc; false when the driver has no block of that size, and then
  // nothing is held.
  bool allocate(std::uint16_t sizeKb) {
    release();
    xms_.XmsInit();
    held_ = xms_.XmsAlloc(handle_, sizeKb);
    return held_;
  }
  // XmsFree, once.
  void release() {
    if (held_) xms_.XmsFree(handle_);
    held_ = false;
  }
  bool held() const { return held_; }
  std::uint16_t handle() const { return handle_; }

 private:
  XmsStore& xms_;
  std::uint16_t handle_ = 0;
  bool held_ = false;
};

}  // namespace cascata::sounddrv
