/*
 * Writes the port trace: open hands out an object only once the file is there, so record and the
 * destructor use the handle without a check.
 */
#include "platform/host/serial/serial_trace.hpp"

#include <cerrno>
#include <cstring>

namespace cascata::host {

std::unique_ptr<SerialTrace> SerialTrace::open(const std::string& path, const rt::Clock& clock, std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    reason = "cannot create \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<SerialTrace>(new SerialTrace(file, clock));
}

SerialTrace::~SerialTrace() { std::fclose(file_); }

void SerialTrace::record(int portNumber, bool dtr, bool rts) {
  const std::int64_t nowUs = clock_.nowUs();
  // Tenths are cut, not rounded: 1234567 us gives 1234 and 567 / 100 = 5, hence 1234.5.
  std::fprintf(file_, "%lld.%lld COM%d RTS=%d DTR=%d\n", static_cast<long long>(nowUs / 1000),
               static_cast<long long>(nowUs % 1000 / 100), portNumber, rts ? 1 : 0, dtr ? 1 : 0);
  std::fflush(file_);
}

}  // namespace cascata::host
