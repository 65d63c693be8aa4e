#pragma once
#include <cstdint>

namespace cascata::dev {

// The four input lines of a serial connector, as the far end drives them.
struct ModemInputs {
  bool cts = false;
  bool dsr = false;
  bool ri = false;
  bool dcd = false;
  bool operator==(const ModemInputs&) const = default;
};

// Why the port behind a link does not work, in the terms an operator can act on.
enum class LinkFault { None, NotFound, NoPermission, Busy, Failed };

// Where a UART meets the outside world: a host serial backend. The UART calls it with the
// device lock held, so every call returns at once; a backend that cannot do what is asked
// tells the operator why once and keeps the kind of fault instead of waiting.
class SerialLink {
 public:
  virtual ~SerialLink() = default;
  // The output lines as the connector shows them (the UART passes them only on a change).
  virtual void setControlLines(bool dtr, bool rts) = 0;
  // The input lines now (a backend without events for them answers from a fresh look).
  virtual ModemInputs inputLines() = 0;
  // A byte to send; dropped when the line cannot take it now.
  virtual void sendByte(std::uint8_t value) = 0;
  // Why the port behind the link does not work, or None while it does.
  virtual LinkFault fault() const = 0;
  // The longest the program holds the lines raised: a backend whose keying is held outside the
  // process lets it go when the program has not been heard from for that long.
  virtual void limitKeying(std::int64_t /*limitUs*/) {}
};

}  // namespace cascata::dev
