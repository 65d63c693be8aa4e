/*
 * Reaches the extended-memory driver through the machine's CPU. XmsInit asks the multiplex
 * interrupt whether a driver is there and stores its far entry point; the other methods far-call
 * that address with a function number in AH. The stored pointer is the state they share: while it
 * is null they return without calling, so XmsInit has to run first.
 */
#include "sounddrv/xms_store.hpp"

#include <cstring>

namespace cascata::sounddrv {

namespace {
constexpr std::uint8_t kMultiplex = 0x2F;
constexpr std::uint16_t kInstallationCheck = 0x4300, kGetEntryPoint = 0x4310;
constexpr std::uint8_t kInstalled = 0x80;
constexpr std::uint8_t kQueryFree = 0x08, kAllocate = 0x09, kFree = 0x0A, kMove = 0x0B;
constexpr std::uint32_t kRecordAreaBytes = 2 * sizeof(XmsMoveRecord);
}  // namespace

XmsStore::XmsStore(machine::Machine& machine)
    : machine_(machine), recordArea_(machine.reserveGlobal(kRecordAreaBytes)) {}

void XmsStore::XmsInit() {
  machine::Registers check;
  check.ax = kInstallationCheck;
  machine_.cpu().softwareInterrupt(kMultiplex, check);
  if (check.al() != kInstalled) {
    // Also drops an entry point found by an earlier call.
    entry_ = {};
    return;
  }
  machine::Registers entry;
  entry.ax = kGetEntryPoint;
  machine_.cpu().softwareInterrupt(kMultiplex, entry);
  entry_ = {entry.es, entry.bx};
}

machine::Registers XmsStore::call(std::uint8_t function, std::uint16_t dx) {
  machine::Registers registers;
  registers.setAh(function);
  registers.dx = dx;
  machine_.cpu().farCall(entry_, registers);
  return registers;
}

std::uint16_t XmsStore::XmsFreeKb() {
  if (entry_.isNull()) return 0;
  return call(kQueryFree).dx;
}

bool XmsStore::XmsAlloc(std::uint16_t& handle, std::uint16_t sizeKb) {
  if (entry_.isNull()) return false;
  machine::Registers answer = call(kAllocate, sizeKb);
  // Assigned even when the driver refuses, so the handle means something only when the result is
  // true.
  handle = answer.dx;
  return answer.al() == 1;
}

void XmsStore::XmsFree(std::uint16_t handle) {
  if (!entry_.isNull()) call(kFree, handle);
}

void XmsStore::XmsMove(const XmsMoveRecord& record) {
  if (entry_.isNull()) return;
  std::uint32_t slot = recordArea_.linear() + (machine_.cpu().inInterrupt() ? sizeof(XmsMoveRecord) : 0);
  std::memcpy(machine_.memory().bytes(slot, sizeof record).data(), &record, sizeof record);
  // The driver takes the address as a segment and offset pair, so the linear slot address is split
  // again for DS:SI.
  machine::FarPointer at = machine::FarPointer::normalised(slot);
  machine::Registers registers;
  registers.setAh(kMove);
  registers.ds = at.segment;
  registers.si = at.offset;
  machine_.cpu().farCall(entry_, registers);
}

}  // namespace cascata::sounddrv
