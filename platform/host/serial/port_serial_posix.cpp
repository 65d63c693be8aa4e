/*
 * Drives a serial device through libserialport. Each operation first goes through ensureOpen(),
 * which calls open() when the device is closed and the retry pause has passed. open() lowers DTR
 * and RTS, turns flow control off and sets hang-up-on-close before the port counts as usable. When
 * a control or status call fails, the error is recorded through fail() and the port closed, so
 * that a later use opens it afresh.
 */
#include "platform/host/serial/port_serial.hpp"

#include <libserialport.h>
#include <sys/stat.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

#include "platform/host/serial/port_serial_posix.hpp"

namespace cascata::host {

namespace {
// An I/O error counts as not found, since a device pulled out while open can show up that way.
dev::LinkFault faultOf(int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO: return dev::LinkFault::NotFound;
    case EACCES:
    case EPERM: return dev::LinkFault::NoPermission;
    case EBUSY: return dev::LinkFault::Busy;
    default: return dev::LinkFault::Failed;
  }
}
}  // namespace

// The text is appended straight after the system's reason, hence the leading space; faults without
// advice add nothing.
std::string PortSerial::adviceFor(dev::LinkFault fault) {
  switch (fault) {
    case dev::LinkFault::NotFound: return " (not there: unplugged, or another name?)";
    case dev::LinkFault::NoPermission:
      return " (you are not in the dialout group: sudo usermod -aG dialout $USER, then log in again)";
    case dev::LinkFault::Busy: return " (another program holds it, such as ModemManager or brltty)";
    default: return "";
  }
}

std::string PortSerial::reasonOf(int error) {
  if (error == ENOTTY) return "not a serial port";
  return std::strerror(error);
}

// The current settings are read first and only this flag is added, so the rest of the line setup
// stays as it was.
bool hangUpOnClose(int fd) {
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) return false;
  settings.c_cflag |= HUPCL;
  return tcsetattr(fd, TCSANOW, &settings) == 0;
}

// close() still uses port_, so the port is freed only after it.
PortSerial::~PortSerial() {
  close();
  if (port_ != nullptr) sp_free_port(port_);
}

bool PortSerial::open() {
  // The port found by name is kept across closes and retries, so this lookup is repeated only
  // until it first succeeds.
  if (port_ == nullptr && sp_get_port_by_name(path_.c_str(), &port_) != SP_OK) {
    port_ = nullptr;
    // libserialport takes only serial devices: a path that is there is something else.
    struct stat status {};
    const bool there = ::stat(path_.c_str(), &status) == 0;
    // An existing path such as a plain file gives Failed with "not a serial port"; a path that is
    // not there gives NotFound.
    fail(there ? dev::LinkFault::Failed : dev::LinkFault::NotFound, there ? ENOTTY : ENOENT);
    return false;
  }
  if (sp_open(port_, SP_MODE_READ_WRITE) != SP_OK) {
    const int error = sp_last_error_code();
    fail(faultOf(error), error);
    return false;
  }
  // Set before the configuration, because close() does nothing while it is false and the failure
  // path below relies on it.
  open_ = true;
  // The lines went up with the open: down again before anything else.
  sp_port_config* config = nullptr;
  bool settled = sp_new_config(&config) == SP_OK && sp_set_config_flowcontrol(config, SP_FLOWCONTROL_NONE) == SP_OK &&
                 sp_set_config_dtr(config, SP_DTR_OFF) == SP_OK && sp_set_config_rts(config, SP_RTS_OFF) == SP_OK &&
                 sp_set_config(port_, config) == SP_OK;
  if (config != nullptr) sp_free_config(config);
  int fd = -1;
  // Comes after the configuration has been applied, since libserialport clears the flag that this
  // sets.
  settled = settled && sp_get_port_handle(port_, &fd) == SP_OK && hangUpOnClose(fd);
  if (!settled) {
    fail(dev::LinkFault::Failed, errno);
    close();
    return false;
  }
  // With the fault cleared, the same fault is reported to the operator again if it comes back
  // later.
  fault_ = dev::LinkFault::None;
  return true;
}

void PortSerial::setControlLines(bool dtr, bool rts) {
  if (!ensureOpen()) return;
  if (sp_set_dtr(port_, dtr ? SP_DTR_ON : SP_DTR_OFF) != SP_OK || sp_set_rts(port_, rts ? SP_RTS_ON : SP_RTS_OFF) != SP_OK) {
    // Taken before close(), whose own library calls could replace the error.
    const int error = sp_last_error_code();
    fail(faultOf(error), error);
    close();
  }
}

dev::ModemInputs PortSerial::inputLines() {
  // A port that cannot be opened or read shows all four inputs as low.
  if (!ensureOpen()) return {};
  sp_signal signals{};
  if (sp_get_signals(port_, &signals) != SP_OK) {
    const int error = sp_last_error_code();
    fail(faultOf(error), error);
    close();
    return {};
  }
  return {(signals & SP_SIG_CTS) != 0, (signals & SP_SIG_DSR) != 0, (signals & SP_SIG_RI) != 0,
          (signals & SP_SIG_DCD) != 0};
}

void PortSerial::sendByte(std::uint8_t value) {
  // The result is ignored: a byte that does not fit is dropped, and no fault is recorded for it.
  if (ensureOpen()) sp_nonblocking_write(port_, &value, 1);
}

void PortSerial::close() {
  if (!open_) return;
  open_ = false;
  // The lines drop first, so that a keyed transmitter is released before anything else; the flush
  // then discards unsent output, which could otherwise hold up the close.
  sp_set_dtr(port_, SP_DTR_OFF);
  sp_set_rts(port_, SP_RTS_OFF);
  sp_flush(port_, SP_BUF_OUTPUT);
  sp_close(port_);
}

}  // namespace cascata::host
