#pragma once
#include <memory>

#include "platform/host/serial/ptt_settings.hpp"
#include "platform/host/serial/serial_backend.hpp"

namespace cascata::host {

// The connector as the interface wants it: keyed while the program holds DTR or RTS raised, on
// the chosen lines at the chosen level, the other line low. An interface that keys on the low
// level has its lines raised at once, so that the transmitter is not keyed from the start.
class PttLinesSerial final : public SerialBackend {
 public:
  PttLinesSerial(std::unique_ptr<SerialBackend> inner, PttLines lines);
  std::string name() const override { return inner_->name(); }
  void setControlLines(bool dtr, bool rts) override;
  dev::ModemInputs inputLines() override { return inner_->inputLines(); }
  void sendByte(std::uint8_t value) override { inner_->sendByte(value); }
  dev::LinkFault fault() const override { return inner_->fault(); }
  void limitKeying(std::int64_t limitUs) override { inner_->limitKeying(limitUs); }

 private:
  void drive(bool keyed);

  std::unique_ptr<SerialBackend> inner_;
  PttLines lines_;
};

// The backend as the interface wants it: unchanged where the lines go as the program wrote them.
std::unique_ptr<SerialBackend> withPttLines(std::unique_ptr<SerialBackend> backend, PttLines lines);

}  // namespace cascata::host
