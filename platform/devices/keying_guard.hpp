#pragma once
#include <cstdint>

#include "platform/devices/audio_stream.hpp"
#include "platform/devices/serial_link.hpp"
#include "platform/machine/device_clock.hpp"

namespace cascata::dev {

// Between a UART and its host backend: what keeps a transmitter keyed from a serial port's
// lines honest. Lines that drop wait until the sound device has played what it still holds,
// so that the end of the transmission is not cut off the air; and, once a program has set a
// limit, lines held raised longer are dropped by themselves (a dead-man), told once.
class KeyingGuard final : public SerialLink {
 public:
  KeyingGuard(machine::DeviceClock& clock, int portNumber) : clock_(clock), portNumber_(portNumber) {}
  ~KeyingGuard() override;
  KeyingGuard(const KeyingGuard&) = delete;
  KeyingGuard& operator=(const KeyingGuard&) = delete;

  void attach(SerialLink* inner) {
    inner_ = inner;
    if (inner_ != nullptr && limitUs_ > 0) inner_->limitKeying(limitUs_);
  }
  SerialLink* inner() const { return inner_; }
  // The sound whose end an unkeying waits for; none waits for nothing.
  void setSound(const AudioStream* sound) { sound_ = sound; }
  // The longest the lines may stay raised; 0 for no limit.
  void setLimitUs(std::int64_t limitUs) {
    limitUs_ = limitUs;
    if (inner_ != nullptr) inner_->limitKeying(limitUs);
  }

  // A drop still waiting for the sound happens now (before the process is suspended, say).
  void dropNow();

  void setControlLines(bool dtr, bool rts) override;
  ModemInputs inputLines() override { return inner_->inputLines(); }
  void sendByte(std::uint8_t value) override { inner_->sendByte(value); }
  LinkFault fault() const override { return inner_->fault(); }

 private:
  void pass(bool dtr, bool rts);
  void release();
  void cancel(machine::DeviceClock::EventId& event);

  machine::DeviceClock& clock_;
  int portNumber_;
  SerialLink* inner_ = nullptr;
  const AudioStream* sound_ = nullptr;
  std::int64_t limitUs_ = 0;
  bool dtr_ = false, rts_ = false;  // as the backend has them
  machine::DeviceClock::EventId drop_ = 0, deadMan_ = 0;
  bool toldDeadMan_ = false;
};

}  // namespace cascata::dev
