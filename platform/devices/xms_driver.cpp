/*
 * Serves a program's extended-memory requests: the constructor puts one routine on the multiplex
 * vector, which hands out the far address of a second one, and that one picks the service by AH.
 * The services share blocks_, where an entry holds its range in KB and its bytes. Free space is
 * stored nowhere; queryFree and allocate work it out from the gaps between the sorted ranges. The
 * lock is taken in call, so the services take none themselves.
 */
#include "platform/devices/xms_driver.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cascata::dev {

namespace {
constexpr std::uint8_t kMultiplexVector = 0x2F;
constexpr std::uint8_t kNotImplemented = 0x80, kNoMemory = 0xA0, kNoHandles = 0xA1, kBadHandle = 0xA2,
                       kBadSourceHandle = 0xA3, kBadSourceOffset = 0xA4, kBadDestHandle = 0xA5,
                       kBadDestOffset = 0xA6, kBadLength = 0xA7;
// AX and DX hold 16 bits, so larger sizes are capped; cut down by the cast alone, 70000 KB would
// read as 4464.
constexpr std::uint32_t kMaxReportedKb = 0xFFFF;

// Put together byte by byte, since the move record's offset fields need not be aligned: 00 04 00
// 00 gives 0x400, or 1024.
std::uint32_t readDword(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) | (std::uint32_t{bytes[2]} << 16) |
         (std::uint32_t{bytes[3]} << 24);
}
std::uint16_t readWord(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)); }

void fail(machine::Registers& registers, std::uint8_t error) {
  registers.ax = 0;
  registers.setBl(error);
}
}  // namespace

XmsDriver::XmsDriver(machine::Cpu& cpu, machine::ConventionalMemory& memory, std::uint32_t sizeKb)
    : cpu_(cpu), memory_(memory), sizeKb_(sizeKb) {
  entry_ = cpu.install([this](machine::Registers& registers) { call(registers); });
  multiplexRoutine_ = cpu.install([this](machine::Registers& registers) { multiplex(registers); });
  machine::InterruptsDisabled noInterrupts(cpu);
  // The old handler is kept for chaining and for the destructor; with interrupts off, no interrupt
  // can change the vector between the read and the write.
  previousMultiplex_ = cpu.vector(kMultiplexVector);
  cpu.setVector(kMultiplexVector, multiplexRoutine_.address());
}

XmsDriver::~XmsDriver() {
  machine::InterruptsDisabled noInterrupts(cpu_);
  // Put back only while the vector still points here: if another hook was placed on top, writing
  // the old address would cut that hook off.
  if (cpu_.vector(kMultiplexVector) == multiplexRoutine_.address()) cpu_.setVector(kMultiplexVector, previousMultiplex_);
}

void XmsDriver::multiplex(machine::Registers& registers) {
  if (registers.ax == 0x4300) {
    registers.setAl(0x80);
  } else if (registers.ax == 0x4310) {
    registers.es = entry_.address().segment;
    registers.bx = entry_.address().offset;
  } else {
    // Other requests belong to whoever held the vector before, and the answer comes back in the
    // same registers.
    cpu_.farCall(previousMultiplex_, registers);
  }
}

void XmsDriver::call(machine::Registers& registers) {
  std::lock_guard lock(lock_);
  switch (registers.ah()) {
    case 0x00:
      registers.ax = 0x0200;
      registers.bx = 0x0206;
      registers.dx = 0;  // no high memory area
      break;
    case 0x08: queryFree(registers); break;
    case 0x09: allocate(registers); break;
    case 0x0A: release(registers); break;
    case 0x0B: move(registers); break;
    default: fail(registers, kNotImplemented); break;
  }
}

void XmsDriver::queryFree(machine::Registers& registers) const {
  std::uint32_t largestKb = 0, totalKb = 0, cursorKb = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> used;
  for (const auto& [handle, block] : blocks_) used.emplace_back(block.startKb, block.sizeKb);
  std::sort(used.begin(), used.end());
  used.emplace_back(sizeKb_, 0);
  // The empty range at sizeKb_ turns the space after the final block into a gap as well. With 1000
  // KB and blocks at 0 (100 KB) and 300 (50 KB) the gaps are 0, 200 and 650, so AX = 650 and DX =
  // 850.
  for (const auto& [startKb, lengthKb] : used) {
    std::uint32_t gapKb = startKb - cursorKb;
    largestKb = std::max(largestKb, gapKb);
    totalKb += gapKb;
    cursorKb = std::max(cursorKb, startKb + lengthKb);
  }
  registers.ax = static_cast<std::uint16_t>(std::min(largestKb, kMaxReportedKb));
  registers.dx = static_cast<std::uint16_t>(std::min(totalKb, kMaxReportedKb));
  registers.setBl(totalKb == 0 ? kNoMemory : 0);
}

void XmsDriver::allocate(machine::Registers& registers) {
  std::uint32_t wantedKb = registers.dx;
  std::uint16_t handle = 0;
  // The lowest free number wins; 0 is left out because a move reads it as conventional memory.
  for (std::uint16_t candidate = 1; candidate <= kHandleCount; ++candidate) {
    if (!blocks_.contains(candidate)) {
      handle = candidate;
      break;
    }
  }
  if (handle == 0) return fail(registers, kNoHandles);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> used;
  for (const auto& [owner, block] : blocks_) used.emplace_back(block.startKb, block.sizeKb);
  std::sort(used.begin(), used.end());
  used.emplace_back(sizeKb_, 0);
  std::uint32_t cursorKb = 0;
  for (const auto& [startKb, lengthKb] : used) {
    // The ranges are sorted, so startKb is not below cursorKb and the unsigned difference cannot
    // wrap. A request for 0 KB fits at once and still uses up a handle.
    if (startKb - cursorKb >= wantedKb) {
      blocks_.emplace(handle, Block{cursorKb, wantedKb, rt::ZeroedArray<std::uint8_t>(std::size_t{wantedKb} * 1024)});
      registers.ax = 1;
      registers.dx = handle;
      registers.setBl(0);
      return;
    }
    cursorKb = std::max(cursorKb, startKb + lengthKb);
  }
  fail(registers, kNoMemory);
}

void XmsDriver::release(machine::Registers& registers) {
  if (blocks_.erase(registers.dx) == 0) return fail(registers, kBadHandle);
  registers.ax = 1;
  registers.setBl(0);
}

std::uint8_t* XmsDriver::locate(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool isSource,
                                std::uint8_t& error) {
  if (handle == 0) {
    // With handle 0 the 32 bits are a packed segment and offset, not a linear distance.
    std::uint32_t linear = machine::FarPointer::unpacked(offset).linear();
    if (!memory_.contains(linear, length)) {
      error = isSource ? kBadSourceOffset : kBadDestOffset;
      return nullptr;
    }
    return memory_.bytes(linear, length).data();
  }
  auto found = blocks_.find(handle);
  if (found == blocks_.end()) {
    error = isSource ? kBadSourceHandle : kBadDestHandle;
    return nullptr;
  }
  rt::ZeroedArray<std::uint8_t>& bytes = found->second.bytes;
  if (offset > bytes.size()) {
    error = isSource ? kBadSourceOffset : kBadDestOffset;
    return nullptr;
  }
  // The offset was tested first, so this subtraction cannot wrap, whereas offset + length could
  // exceed 32 bits.
  if (length > bytes.size() - offset) {
    error = kBadLength;
    return nullptr;
  }
  return bytes.data() + offset;
}

void XmsDriver::move(machine::Registers& registers) {
  std::uint32_t recordAt = machine::FarPointer{registers.ds, registers.si}.linear();
  if (!memory_.contains(recordAt, 16)) return fail(registers, kBadLength);
  std::uint8_t record[16];
  std::memcpy(record, memory_.bytes(recordAt, 16).data(), sizeof record);
  // The record holds the length at byte 0, the source handle at 4 and offset at 6, the destination
  // handle at 10 and offset at 12.
  std::uint32_t length = readDword(record);
  if (length % 2 != 0) return fail(registers, kBadLength);
  std::uint8_t error = 0;
  std::uint8_t* source = locate(readWord(record + 4), readDword(record + 6), length, true, error);
  if (source == nullptr) return fail(registers, error);
  std::uint8_t* destination = locate(readWord(record + 10), readDword(record + 12), length, false, error);
  if (destination == nullptr) return fail(registers, error);
  // Both ranges may lie in the same memory and overlap, which memcpy does not allow.
  if (length > 0) std::memmove(destination, source, length);
  registers.ax = 1;
  registers.setBl(0);
}

}  // namespace cascata::dev
