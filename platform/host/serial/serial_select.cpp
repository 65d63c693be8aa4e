#include <array>
#include <cstdlib>
#include <functional>

#include "platform/host/serial/loopback_serial.hpp"
#include "platform/host/serial/port_serial.hpp"
#include "platform/host/serial/serial_backend.hpp"

namespace cascata::host {

namespace {

struct BackendEntry {
  const char* name;
  const char* description;
  // Whether a CASCATA_COMn value is this backend's.
  std::function<bool(const std::string&)> takes;
  std::function<std::unique_ptr<SerialBackend>(const std::string&)> create;
};

bool looksLikeDevice(const std::string& value) {
#ifdef _WIN32
  return value.size() > 3 && value.compare(0, 3, "COM") == 0;
#else
  return value.find('/') != std::string::npos;
#endif
}

const std::array<BackendEntry, 3>& backendTable() {
  static const std::array<BackendEntry, 3> table = {{
      {"loopback", "a test plug: RTS to CTS, DTR to DSR and DCD",
       [](const std::string& value) { return value == "loopback"; },
       [](const std::string&) -> std::unique_ptr<SerialBackend> { return std::make_unique<LoopbackSerial>(); }},
      {"none", "no port at that number", [](const std::string& value) { return value == "none"; },
       [](const std::string&) -> std::unique_ptr<SerialBackend> { return nullptr; }},
      {"device", "a host serial device through libserialport (/dev/ttyUSB0)", looksLikeDevice,
       [](const std::string& value) -> std::unique_ptr<SerialBackend> { return std::make_unique<PortSerial>(value); }},
  }};
  return table;
}

std::string environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "";
}

}  // namespace

SerialSettings serialSettingsFromEnvironment() {
  SerialSettings settings;
  for (std::size_t index = 0; index < settings.ports.size(); ++index)
    settings.ports[index] = environment("CASCATA_COM" + std::to_string(index + 1));
  settings.tracePath = environment("CASCATA_SERIAL_TRACE");
  return settings;
}

std::unique_ptr<SerialBackend> createSerialBackend(const std::string& value, std::string& reason) {
  reason.clear();
  if (value.empty()) return nullptr;
  for (const BackendEntry& entry : backendTable())
    if (entry.takes(value)) return entry.create(value);
  reason = "\"" + value + "\" is neither loopback, none nor a serial device such as /dev/ttyUSB0";
  return nullptr;
}

}  // namespace cascata::host
