#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/serial/rigctld_ptt.hpp"
#include "platform/host/serial/serial_backend.hpp"
#include "platform/host/serial/serial_trace.hpp"
#include "platform/runtime/clock.hpp"

namespace cascata::station {

// --ptt: the serial port whose lines key the transmitter (COM1..COM4 as CASCATA_COMn wires
// them, or a host serial device or loopback of its own), rigctld[:HOST[:PORT]], or none.
// Without it, the lowest CASCATA_COMn that is set keys, with the rig when CASCATA_PTT names
// rigctld; with neither the sound is sent unkeyed (a VOX).
struct PttChoice {
  int portNumber = 0;        // 1..4; 0 for no serial lines
  std::string serialValue;   // what the port is wired to, as a CASCATA_COMn value
  bool rig = false;          // CASCATA_PTT's daemon, or the one of --ptt
  host::RigctldAddress rigAddress;
  bool keys() const { return portNumber != 0 || rig; }
};

// The PTT a send keys with; false and the one line of the problem for a value it cannot use.
bool choosePtt(const std::string& option, const host::SerialSettings& settings, PttChoice& choice,
               std::string& problem);

// The transmitter's keying for one send: the port's lines raised on the chosen lines at the
// chosen level (CASCATA_PTT_LINES), seen by CASCATA_SERIAL_TRACE, and the rig keyed through the
// companion keyer, which releases it if this process is gone by any cause.
class PttKeying {
 public:
  // nullptr and the reason when the trace cannot be made or the port is no serial backend.
  static std::unique_ptr<PttKeying> open(const PttChoice& choice, const host::SerialSettings& settings,
                                         const rt::Clock& clock, std::string& reason);
  ~PttKeying();
  PttKeying(const PttKeying&) = delete;
  PttKeying& operator=(const PttKeying&) = delete;

  // Keys the transmitter; false when the port or the rig did not take it (the port or the
  // keyer has told the operator why, in its one line), the lines then already dropped again.
  bool key();
  void unkey();
  bool keyed() const { return keyed_; }
  // The longest the keying may last: the companion releases a rig unheard for that long.
  void limitKeying(std::int64_t limitUs);
  // A pass of the send's loop, for the companion keyer.
  void beat();

 private:
  PttKeying() = default;
  bool failed() const;

  PttChoice choice_;
  std::unique_ptr<host::SerialTrace> trace_;
  std::unique_ptr<host::RigctldKeyer> rig_;
  std::unique_ptr<host::SerialBackend> port_;
  bool keyed_ = false;
};

}  // namespace cascata::station
