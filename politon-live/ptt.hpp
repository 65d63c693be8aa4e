#pragma once
#include <cstdint>
#include <string>

#include "platform/graphics/graphics.hpp"
#include "politon-live/frame_capture.hpp"
#include "politon-live/tx_synthesis.hpp"
#include "politon-live/tx_window.hpp"
#include "platform/runtime/exit_chain.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::live {

// The transmitter's push-to-talk on a serial port: DTR and RTS raised through the BIOS serial
// service while the tones play, dropped afterwards. The lines are dropped on the port they
// were raised on, whatever base the BIOS table gave it, and on every end of the program and
// before a suspension (Ctrl+Z), so that the transmitter is never left keyed.
class PttPort {
 public:
  // The longest transmission, a full edit window, and a margin: the port's lines held longer
  // than this are dropped by the platform, for a program that stalls keyed.
  static constexpr std::int64_t kKeyingLimitUs =
      std::int64_t{kMaxRows + 1} * kRowSamples * 1'000'000 / kRateHz + 60'000'000;

  explicit PttPort(Pc& pc);
  ~PttPort();
  PttPort(const PttPort&) = delete;
  PttPort& operator=(const PttPort&) = delete;

  // F10: COM-1 -> COM-2 -> COM-3 -> COM-4 -> COM-1. Nothing is opened as it passes.
  void SelectNextPort();
  // The port name in the right status cell, in light red while the port failed to key.
  void ShowPort(gfx::Graphics& graphics) const;
  void PttOn();
  void PttOff();

  bool keyed() const { return keyedMcr_ != 0; }
  // Why the last keying did not reach a transmitter ("nao configurada", "ocupada"...), or
  // empty when it did.
  const std::string& keyingFault() const { return fault_; }

  std::string PttPortName = "COM-2";
  std::uint8_t PttIndex = 1;

 private:
  Pc& pc_;
  std::uint16_t keyedMcr_ = 0;  // the modem control register PttOn raised, 0 when none
  std::string fault_;
  rt::ExitChain::Token exitToken_ = 0;
  rt::ExitChain::Token suspendToken_ = 0;
};

}  // namespace cascata::live
