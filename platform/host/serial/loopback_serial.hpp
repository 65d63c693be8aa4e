#pragma once
#include "platform/host/serial/serial_backend.hpp"

namespace cascata::host {

// A test plug on the connector: RTS wired to CTS, DTR to DSR and DCD; bytes sent go nowhere.
class LoopbackSerial final : public SerialBackend {
 public:
  std::string name() const override { return "loopback"; }
  void setControlLines(bool dtr, bool rts) override {
    dtr_ = dtr;
    rts_ = rts;
  }
  dev::ModemInputs inputLines() override { return {rts_, dtr_, false, dtr_}; }
  void sendByte(std::uint8_t) override {}
  dev::LinkFault fault() const override { return dev::LinkFault::None; }

 private:
  bool dtr_ = false;
  bool rts_ = false;
};

}  // namespace cascata::host
