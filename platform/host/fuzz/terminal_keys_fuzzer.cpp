// Whatever a terminal sends, the keys come out whole: every 0 is followed by its scan code,
// and nothing is held for ever.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/host/terminal/terminal_keys.hpp"

namespace {
void checkWhole(const std::vector<std::uint8_t>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == 0 && (++i == keys.size() || keys[i] == 0)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cascata::host::TerminalKeys keys;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::int64_t nowUs = 0;
  // The first byte sets how the rest is cut into reads.
  const std::size_t chunk = size > 0 ? 1 + data[0] % 8 : 1;
  for (std::size_t at = 1; at < size; at += chunk) {
    checkWhole(keys.feed(bytes.substr(at, chunk), nowUs));
    nowUs += 1000 * (data[at] % 50);
    checkWhole(keys.expire(nowUs));
  }
  checkWhole(keys.expire(nowUs + cascata::host::TerminalKeys::kLoneEscUs));
  if (keys.escDeadlineUs() != -1) std::abort();
  return 0;
}
