/*
 * Parses the two transmitter-keying settings. Each parser fills a local value and assigns the
 * result only on success, so a refused text leaves the caller's settings alone.
 */
#include "platform/host/serial/ptt_settings.hpp"

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::host {

namespace {
bool isPortNumber(std::string_view text) {
  // Five digits hold 65535, the highest port, and the limit keeps value from overflowing.
  if (text.empty() || text.size() > 5) return false;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= 65535;
}
}  // namespace

bool parsePttLines(std::string_view text, PttLines& lines) {
  PttLines parsed;
  if (!text.empty() && text.front() == '-') {
    parsed.keyOnLow = true;
    text.remove_prefix(1);
  }
  // Choosing one line switches the other off; "both" keeps the defaults. "-rts" gives dtr false,
  // rts true and keyOnLow true.
  if (rt::sameIgnoringCase(text, "rts")) {
    parsed.dtr = false;
  } else if (rt::sameIgnoringCase(text, "dtr")) {
    parsed.rts = false;
  } else if (!rt::sameIgnoringCase(text, "both")) {
    return false;
  }
  lines = parsed;
  return true;
}

bool parsePttSetting(std::string_view text, std::optional<RigctldAddress>& rigctld) {
  if (text.empty()) {
    rigctld.reset();
    return true;
  }
  const std::size_t colon = text.find(':');
  // With no colon, substr takes the whole text.
  if (!rt::sameIgnoringCase(text.substr(0, colon), "rigctld")) return false;
  RigctldAddress address;
  if (colon != std::string_view::npos) {
    std::string_view rest = text.substr(colon + 1);
    if (const std::size_t portColon = rest.find(':'); portColon != std::string_view::npos) {
      if (!isPortNumber(rest.substr(portColon + 1))) return false;
      address.port = std::string(rest.substr(portColon + 1));
      rest = rest.substr(0, portColon);
    }
    // An empty host keeps the default, so "rigctld::4533" means localhost, port 4533.
    if (!rest.empty()) address.host = std::string(rest);
  }
  rigctld = address;
  return true;
}

}  // namespace cascata::host
