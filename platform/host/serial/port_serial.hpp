#pragma once
#include <string>

#include "platform/host/serial/serial_backend.hpp"

struct sp_port;

namespace cascata::host {

// A host serial device: through libserialport on Linux, through the Windows communications
// functions on Windows (COM1..COM4). Opening a port raises DTR and RTS on Linux, so
// the device is opened only when the program first uses it, and then at once: no flow control
// (an inherited RTS/CTS setting would let the driver hold RTS itself), both lines low, and
// HUPCL set again (libserialport clears it) so that the kernel drops them if the process dies.
// Nothing here blocks: a byte the line cannot take now is dropped, and the output is thrown
// away before close, so a port that cannot send never holds a keyed transmitter. A device that
// cannot be opened (missing, unplugged, no permission, busy) keeps the reason as the fault and
// is tried again at the next use after a pause.
class PortSerial final : public SerialBackend {
 public:
  // Between two tries at opening a device that failed.
  static constexpr long kRetryMs = 1000;

  explicit PortSerial(std::string path) : path_(std::move(path)) {}
  ~PortSerial() override;
  PortSerial(const PortSerial&) = delete;
  PortSerial& operator=(const PortSerial&) = delete;

  std::string name() const override { return path_; }
  void setControlLines(bool dtr, bool rts) override;
  dev::ModemInputs inputLines() override;
  void sendByte(std::uint8_t value) override;
  dev::LinkFault fault() const override { return fault_; }

 private:
  bool ensureOpen();
  bool open();
  // Once a fault is new: one line to the operator, with the system's reason and what to try.
  void fail(dev::LinkFault fault, int error);
  static std::string reasonOf(int error);
  static std::string adviceFor(dev::LinkFault fault);
  void close();

  std::string path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  sp_port* port_ = nullptr;
#endif
  bool open_ = false;
  dev::LinkFault fault_ = dev::LinkFault::None;
  long long lastTryMs_ = -1;
};

}  // namespace cascata::host
