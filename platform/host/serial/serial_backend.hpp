#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/serial_link.hpp"
#include "platform/host/serial/ptt_settings.hpp"

namespace cascata::host {

// A host serial backend: what the connector of one emulated serial port is wired to.
class SerialBackend : public dev::SerialLink {
 public:
  virtual std::string name() const = 0;
};

struct SerialSettings {
  // CASCATA_COM1..CASCATA_COM4: a backend name or a host serial device; empty means no port.
  std::array<std::string, 4> ports;
  std::string tracePath;  // CASCATA_SERIAL_TRACE
  PttLines pttLines;      // CASCATA_PTT_LINES
  // CASCATA_PTT: the rig-control daemon that keys the rig too, which gives every port a UART.
  std::optional<RigctldAddress> rigctld;
};

// The backend a CASCATA_COMn value names: loopback, none (nullptr, no port), or a host
// device path (/dev/ttyUSB0, or COM3 on Windows), opened only when the program first uses the
// port. A value that is none of these gives nullptr and the reason.
std::unique_ptr<SerialBackend> createSerialBackend(const std::string& value, std::string& reason);

}  // namespace cascata::host
