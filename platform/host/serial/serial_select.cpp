/*
 * Turns the setting of a port into the serial backend it names. createSerialBackend() walks a
 * fixed table in which each entry has its own test and its own factory, and the first entry to
 * accept the value decides.
 */
#include <array>
#include <functional>

#include "platform/host/serial/loopback_serial.hpp"
#include "platform/host/station_variables.hpp"
#include "platform/host/serial/port_serial.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/runtime/ignoring_case.hpp"

namespace cascata::host {

namespace {

struct BackendEntry {
  const char* name;
  const char* description;
  // Whether a CASCATA_COMn value is this backend's.
  std::function<bool(const std::string&)> takes;
  std::function<std::unique_ptr<SerialBackend>(const std::string&)> create;
};

#ifdef _WIN32
constexpr const char* kDeviceExample = "COM3";
#else
constexpr const char* kDeviceExample = "/dev/ttyUSB0";
#endif

bool looksLikeDevice(const std::string& value) {
#ifdef _WIN32
  // Case matters and something must follow the prefix: "COM3" passes, "com3" and "COM" do not.
  return value.size() > 3 && value.compare(0, 3, "COM") == 0;
#else
  return value.find('/') != std::string::npos;
#endif
}

const std::array<BackendEntry, 3>& backendTable() {
  // Order counts if two tests could accept one value. A new backend needs an entry here and a
  // larger array size, in the return type too.
  static const std::array<BackendEntry, 3> table = {{
      {"loopback", "a test plug: RTS to CTS, DTR to DSR and DCD",
       [](const std::string& value) { return rt::sameIgnoringCase(value, "loopback"); },
       [](const std::string&) -> std::unique_ptr<SerialBackend> { return std::make_unique<LoopbackSerial>(); }},
      {"none", "no port at that number", [](const std::string& value) { return rt::sameIgnoringCase(value, "none"); },
       [](const std::string&) -> std::unique_ptr<SerialBackend> { return nullptr; }},
      {"device", "a host serial device through libserialport (/dev/ttyUSB0)", looksLikeDevice,
       [](const std::string& value) -> std::unique_ptr<SerialBackend> { return std::make_unique<PortSerial>(value); }},
  }};
  return table;
}

}  // namespace

// A null result with an empty reason means no port was asked for (an empty value or "none"); with
// a reason, the value was not understood.
std::unique_ptr<SerialBackend> createSerialBackend(const std::string& value, std::string& reason) {
  reason.clear();
  if (value.empty()) return nullptr;
  for (const BackendEntry& entry : backendTable())
    if (entry.takes(value)) return entry.create(value);
  reason = quotedValue(value) + " is neither loopback, none nor a serial device such as " + kDeviceExample;
  return nullptr;
}

}  // namespace cascata::host
