/*
 * Drives a COM port through the Windows communications functions. ensureOpen opens the port on
 * first use, and a failure to read or set the lines records the fault and closes the handle, so
 * that a later use starts again from open. handle_ is valid only while open_ is true. Error codes
 * are fetched with GetLastError straight after the failing call, before reporting or closing can
 * overwrite them.
 */
#include <windows.h>

#include "platform/host/serial/port_serial.hpp"

namespace cascata::host {

namespace {
dev::LinkFault faultOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
    case ERROR_DEVICE_NOT_CONNECTED: return dev::LinkFault::NotFound;
    case ERROR_ACCESS_DENIED: return dev::LinkFault::Busy;  // Windows opens a COM port for one program only
    case ERROR_SHARING_VIOLATION: return dev::LinkFault::Busy;
    default: return dev::LinkFault::Failed;
  }
}
}  // namespace

// fail carries codes as int on every system; the cast gives back the DWORD that Windows reported.
std::string PortSerial::reasonOf(int code) {
  const auto error = static_cast<DWORD>(code);
  char text[256] = {};
  // Without IGNORE_INSERTS, a message with placeholders such as %1 would ask for arguments that
  // aren't there.
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
  // System messages end in a full stop and a line break. Both are trimmed, because the advice
  // follows on the same line.
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
  // A code without a system text has length 0 and is shown as its number.
  return reason.empty() ? "error " + std::to_string(error) : reason;
}

std::string PortSerial::adviceFor(dev::LinkFault fault) {
  switch (fault) {
    case dev::LinkFault::NotFound: return " (unplugged?)";
    case dev::LinkFault::Busy: return " (another program uses it)";
    default: return "";
  }
}

PortSerial::~PortSerial() { close(); }

bool PortSerial::open() {
  // The device namespace reaches COM10 and above as well as COM1..COM9.
  const std::string device = path_.rfind("\\\\.\\", 0) == 0 ? path_ : "\\\\.\\" + path_;
  // "COM3" has become "\\.\COM3" here, while a path that already has the prefix is used unchanged.
  // Windows requires share mode 0 and OPEN_EXISTING for a serial device, and without the
  // overlapped flag calls on the handle are synchronous.
  HANDLE handle = CreateFileA(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    fail(faultOf(error), static_cast<int>(error));
    return false;
  }
  handle_ = handle;
  // Must come before the setup, since close() returns at once while open_ is false and would leave
  // the handle open on failure.
  open_ = true;
  // Both lines low and no flow control before anything else, so nothing keys the transmitter;
  // writes never wait for the line.
  DCB settings{};
  settings.DCBlength = sizeof settings;
  COMMTIMEOUTS timeouts{};
  // MAXDWORD here, with the other read time-outs at zero, makes a read return at once with
  // whatever has arrived.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  // Starts from the port's current state, so that speed and framing stay as they are and only the
  // fields below change.
  bool settled = GetCommState(handle, &settings) != 0;
  if (settled) {
    settings.fDtrControl = DTR_CONTROL_DISABLE;
    settings.fRtsControl = RTS_CONTROL_DISABLE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settled = SetCommState(handle, &settings) != 0 && SetCommTimeouts(handle, &timeouts) != 0;
  }
  if (!settled) {
    fail(dev::LinkFault::Failed, static_cast<int>(GetLastError()));
    close();
    return false;
  }
  fault_ = dev::LinkFault::None;
  return true;
}

void PortSerial::setControlLines(bool dtr, bool rts) {
  if (!ensureOpen()) return;
  // DTR is set first, and RTS is not touched if that fails.
  if (EscapeCommFunction(handle_, dtr ? SETDTR : CLRDTR) == 0 || EscapeCommFunction(handle_, rts ? SETRTS : CLRRTS) == 0) {
    const DWORD error = GetLastError();
    fail(faultOf(error), static_cast<int>(error));
    close();
  }
}

dev::ModemInputs PortSerial::inputLines() {
  if (!ensureOpen()) return {};
  DWORD status = 0;
  if (GetCommModemStatus(handle_, &status) == 0) {
    const DWORD error = GetLastError();
    fail(faultOf(error), static_cast<int>(error));
    close();
    return {};
  }
  // The same order as on POSIX: CTS, DSR, RI, DCD. RLSD is the Windows name for carrier detect.
  return {(status & MS_CTS_ON) != 0, (status & MS_DSR_ON) != 0, (status & MS_RING_ON) != 0,
          (status & MS_RLSD_ON) != 0};
}

void PortSerial::sendByte(std::uint8_t value) {
  if (!ensureOpen()) return;
  // A byte the driver's queue cannot take at once is dropped, never waited for.
  COMSTAT state{};
  DWORD errors = 0;
  COMMPROP properties{};
  // With a queue of 4096 bytes and 4096 waiting, the byte is dropped. A queue size of 0 means that
  // the driver gives no figure; then, or when either query fails, the write is tried.
  if (ClearCommError(handle_, &errors, &state) != 0 && GetCommProperties(handle_, &properties) != 0 &&
      properties.dwCurrentTxQueue != 0 && state.cbOutQue >= properties.dwCurrentTxQueue)
    return;
  DWORD written = 0;
  WriteFile(handle_, &value, 1, &written, nullptr);
}

void PortSerial::close() {
  if (!open_) return;
  open_ = false;
  EscapeCommFunction(handle_, CLRDTR);
  EscapeCommFunction(handle_, CLRRTS);
  // Aborts writes in progress and empties the output queue, so that closing has no unsent bytes to
  // deal with.
  PurgeComm(handle_, PURGE_TXCLEAR | PURGE_TXABORT);
  CloseHandle(handle_);
  handle_ = nullptr;
}

}  // namespace cascata::host
