#include "platform/host/serial/port_serial.hpp"

#include <libserialport.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#ifndef _WIN32
#include <termios.h>
#endif

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

namespace {
long long wallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What an operator can act on, from the system's error number.
std::string reasonFor(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "not found (unplugged?)";
    case EACCES:
    case EPERM: return "no permission (not in the dialout group?)";
    case EBUSY: return "busy (used by another program)";
    case EIO: return "input/output error (unplugged?)";
    default: return std::strerror(error);
  }
}
}  // namespace

PortSerial::~PortSerial() {
  close();
  if (port_ != nullptr) sp_free_port(port_);
}

bool PortSerial::ensureOpen() {
  if (open_) return true;
  const long long nowMs = wallMs();
  if (lastTryMs_ >= 0 && nowMs - lastTryMs_ < kRetryMs) return false;
  lastTryMs_ = nowMs;
  return open();
}

bool PortSerial::open() {
  if (port_ == nullptr && sp_get_port_by_name(path_.c_str(), &port_) != SP_OK) {
    port_ = nullptr;
    fail("not found (unplugged?)");
    return false;
  }
  if (sp_open(port_, SP_MODE_READ_WRITE) != SP_OK) {
    fail(reasonFor(sp_last_error_code()));
    return false;
  }
  open_ = true;
  // The lines went up with the open: down again before anything else.
  sp_port_config* config = nullptr;
  bool settled = sp_new_config(&config) == SP_OK && sp_set_config_flowcontrol(config, SP_FLOWCONTROL_NONE) == SP_OK &&
                 sp_set_config_dtr(config, SP_DTR_OFF) == SP_OK && sp_set_config_rts(config, SP_RTS_OFF) == SP_OK &&
                 sp_set_config(port_, config) == SP_OK;
  if (config != nullptr) sp_free_config(config);
#ifndef _WIN32
  int fd = -1;
  termios settings{};
  settled = settled && sp_get_port_handle(port_, &fd) == SP_OK && tcgetattr(fd, &settings) == 0;
  if (settled) {
    settings.c_cflag |= HUPCL;
    settled = tcsetattr(fd, TCSANOW, &settings) == 0;
  }
#endif
  if (!settled) {
    fail("cannot set up the control lines");
    close();
    return false;
  }
  fault_.clear();
  return true;
}

void PortSerial::fail(const std::string& what) {
  std::string fault = path_ + ": " + what;
  if (fault != fault_) rt::tellOperator("serial port " + fault);
  fault_ = fault;
}

void PortSerial::setControlLines(bool dtr, bool rts) {
  if (!ensureOpen()) return;
  if (sp_set_dtr(port_, dtr ? SP_DTR_ON : SP_DTR_OFF) != SP_OK || sp_set_rts(port_, rts ? SP_RTS_ON : SP_RTS_OFF) != SP_OK) {
    fail(reasonFor(sp_last_error_code()));
    close();
  }
}

dev::ModemInputs PortSerial::inputLines() {
  if (!ensureOpen()) return {};
  sp_signal signals{};
  if (sp_get_signals(port_, &signals) != SP_OK) {
    fail(reasonFor(sp_last_error_code()));
    close();
    return {};
  }
  return {(signals & SP_SIG_CTS) != 0, (signals & SP_SIG_DSR) != 0, (signals & SP_SIG_RI) != 0,
          (signals & SP_SIG_DCD) != 0};
}

void PortSerial::sendByte(std::uint8_t value) {
  if (ensureOpen()) sp_nonblocking_write(port_, &value, 1);
}

void PortSerial::close() {
  if (!open_) return;
  open_ = false;
  sp_set_dtr(port_, SP_DTR_OFF);
  sp_set_rts(port_, SP_RTS_OFF);
  sp_flush(port_, SP_BUF_OUTPUT);
  sp_close(port_);
}

}  // namespace cascata::host
