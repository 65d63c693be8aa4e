/*
 * Writes the serial trace, flushing after each line so that a write error shows at the line that
 * caused it. The first error sets failed_, and record() does nothing from then on.
 */
#include "platform/host/serial/serial_trace.hpp"

#include <cerrno>
#include <cstring>

#include "platform/runtime/operator_channel.hpp"

namespace cascata::host {

std::unique_ptr<SerialTrace> SerialTrace::open(const std::string& path, const rt::Clock& clock, std::string& reason) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    reason = "cannot create \"" + path + "\": " + std::strerror(errno);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<SerialTrace>(new SerialTrace(file, path, clock));
}

SerialTrace::~SerialTrace() { std::fclose(file_); }

void SerialTrace::record(int portNumber, bool dtr, bool rts) {
  if (failed_) return;
  const std::int64_t nowUs = clock_.nowUs();
  // Tenths are cut, not rounded: 1234567 us gives 1234 and 567 / 100 = 5, printed as "1234.5".
  if (std::fprintf(file_, "%lld.%lld COM%d RTS=%d DTR=%d\n", static_cast<long long>(nowUs / 1000),
                   static_cast<long long>(nowUs % 1000 / 100), portNumber, rts ? 1 : 0, dtr ? 1 : 0) >= 0 &&
      std::fflush(file_) == 0)
    return;
  failed_ = true;
  rt::tellOperator("CASCATA_SERIAL_TRACE: cannot write \"" + path_ + "\": " + std::strerror(errno) +
                   "; the trace ends there");
}

}  // namespace cascata::host
