#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/machine/cpu.hpp"
#include "platform/machine/memory.hpp"
#include "platform/runtime/zeroed_array.hpp"

namespace cascata::dev {

// An extended-memory manager of the XMS 2.0 kind, reached through the multiplex interrupt 2Fh
// (4300h: installed, answers AL = 80h; 4310h: entry point in ES:BX) and far calls to its entry
// point: 00h version, 08h free memory (largest block in AX, total in DX), 09h allocate DX KB,
// 0Ah free handle DX, 0Bh move with the 16-byte record at DS:SI. Blocks are placed first fit
// in a space of the configured size. A move with handle 0 addresses conventional memory by a
// far pointer; a move the driver refuses (odd length, bad handle, a range outside a block)
// changes nothing and answers AX = 0 with the error code in BL.
class XmsDriver {
 public:
  static constexpr int kHandleCount = 32;

  XmsDriver(machine::Cpu& cpu, machine::ConventionalMemory& memory, std::uint32_t sizeKb);
  ~XmsDriver();
  XmsDriver(const XmsDriver&) = delete;
  XmsDriver& operator=(const XmsDriver&) = delete;

  machine::FarPointer entryPoint() const { return entry_.address(); }

 private:
  struct Block {
    std::uint32_t startKb;
    std::uint32_t sizeKb;
    rt::ZeroedArray<std::uint8_t> bytes;  // a block of hundreds of KB: its pages cost only once used
  };
  void multiplex(machine::Registers& registers);
  void call(machine::Registers& registers);
  void queryFree(machine::Registers& registers) const;
  void allocate(machine::Registers& registers);
  void release(machine::Registers& registers);
  void move(machine::Registers& registers);
  // Where [offset, offset + length) of a handle's memory is, or nullptr (code in error).
  std::uint8_t* locate(std::uint16_t handle, std::uint32_t offset, std::uint32_t length, bool isSource,
                       std::uint8_t& error);

  machine::Cpu& cpu_;
  machine::ConventionalMemory& memory_;
  std::uint32_t sizeKb_;
  std::mutex lock_;
  std::map<std::uint16_t, Block> blocks_;  // by handle
  machine::FarPointer previousMultiplex_;
  machine::InstalledRoutine multiplexRoutine_;
  machine::InstalledRoutine entry_;
};

}  // namespace cascata::dev
