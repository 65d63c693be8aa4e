#include "platform/host/serial/port_serial.hpp"

#include <chrono>

#include "platform/runtime/operator_channel.hpp"

// What opening, retrying and reporting have in common on every system; the system's own
// calls are in port_serial_posix.cpp and port_serial_windows.cpp.
namespace cascata::host {

namespace {
long long wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool PortSerial::ensureOpen() {
  if (open_) return true;
  const long long nowMs = wallMs();
  if (lastTryMs_ >= 0 && nowMs - lastTryMs_ < kRetryMs) return false;
  lastTryMs_ = nowMs;
  return open();
}

void PortSerial::fail(dev::LinkFault fault, int error) {
  if (fault != fault_) rt::tellOperator("serial port " + path_ + ": " + reasonOf(error) + adviceFor(fault));
  fault_ = fault;
}

}  // namespace cascata::host
