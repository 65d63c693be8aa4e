#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/machine/machine.hpp"

namespace cascata::sounddrv {

// The extended-memory driver's move request, laid out as the driver reads it.
struct [[gnu::packed]] XmsMoveRecord {
  std::uint32_t Length = 0;
  std::uint16_t SourceHandle = 0;
  std::uint32_t SourceOffset = 0;  // with handle 0: a far pointer, offset low, segment high
  std::uint16_t DestHandle = 0;
  std::uint32_t DestOffset = 0;
};
static_assert(sizeof(XmsMoveRecord) == 16);
static_assert(offsetof(XmsMoveRecord, SourceHandle) == 4 && offsetof(XmsMoveRecord, SourceOffset) == 6 &&
              offsetof(XmsMoveRecord, DestHandle) == 10 && offsetof(XmsMoveRecord, DestOffset) == 12);
static_assert(std::endian::native == std::endian::little, "the record is copied to the driver as it lies in memory");

// The block store: five thin calls into the extended-memory driver. The caller holds the
// handle and every offset. Without a driver (the installation check fails) allocation fails,
// free memory is 0, and moves and frees do nothing.
class XmsStore {
 public:
  explicit XmsStore(machine::Machine& machine);
  XmsStore(const XmsStore&) = delete;
  XmsStore& operator=(const XmsStore&) = delete;

  void XmsInit();
  std::uint16_t XmsFreeKb();
  bool XmsAlloc(std::uint16_t& handle, std::uint16_t sizeKb);
  void XmsFree(std::uint16_t handle);
  // The record is copied to conventional memory and handed to the driver at DS:SI.
  void XmsMove(const XmsMoveRecord& record);

  machine::FarPointer XmsEntry() const { return entry_; }

 private:
  machine::Registers call(std::uint8_t function, std::uint16_t dx = 0);

  machine::Machine& machine_;
  machine::FarPointer entry_{};
  // Where records wait for the driver: one for the program, one for interrupt time, so that a
  // move in the card's interrupt cannot overwrite one the program is making.
  machine::FarPointer recordArea_{};
};

}  // namespace cascata::sounddrv
