#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "platform/host/serial/serial_backend.hpp"
#include "platform/runtime/clock.hpp"

namespace cascata::host {

// CASCATA_SERIAL_TRACE: one line per change of the output lines of any port, stamped with the
// program's clock in milliseconds ("1234.5 COM2 RTS=1 DTR=1"), written through at once so that
// a run that is killed still leaves what happened up to then. A trace that cannot be written (a
// full disk) says so once and ends there; the keying goes on.
class SerialTrace {
 public:
  // nullptr and the reason when the file cannot be created.
  static std::unique_ptr<SerialTrace> open(const std::string& path, const rt::Clock& clock, std::string& reason);
  ~SerialTrace();
  SerialTrace(const SerialTrace&) = delete;
  SerialTrace& operator=(const SerialTrace&) = delete;

  void record(int portNumber, bool dtr, bool rts);

 private:
  SerialTrace(std::FILE* file, std::string path, const rt::Clock& clock)
      : file_(file), path_(std::move(path)), clock_(clock) {}
  std::FILE* file_;
  std::string path_;
  const rt::Clock& clock_;
  bool failed_ = false;
};

// A backend seen through the trace: every change of its output lines is recorded, then passed on.
class TracedSerial final : public SerialBackend {
 public:
  TracedSerial(std::unique_ptr<SerialBackend> inner, SerialTrace& trace, int portNumber)
      : inner_(std::move(inner)), trace_(trace), portNumber_(portNumber) {}
  std::string name() const override { return inner_->name(); }
  void setControlLines(bool dtr, bool rts) override {
    trace_.record(portNumber_, dtr, rts);
    inner_->setControlLines(dtr, rts);
  }
  dev::ModemInputs inputLines() override { return inner_->inputLines(); }
  void sendByte(std::uint8_t value) override { inner_->sendByte(value); }
  dev::LinkFault fault() const override { return inner_->fault(); }
  void limitKeying(std::int64_t limitUs) override { inner_->limitKeying(limitUs); }

 private:
  std::unique_ptr<SerialBackend> inner_;
  SerialTrace& trace_;
  int portNumber_;
};

}  // namespace cascata::host
