#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "platform/devices/audio_stream.hpp"
#include "platform/devices/bios_serial.hpp"
#include "platform/devices/dma.hpp"
#include "platform/devices/keying_guard.hpp"
#include "platform/devices/pic.hpp"
#include "platform/devices/sb16_dsp.hpp"
#include "platform/devices/serial_link.hpp"
#include "platform/devices/serial_ports_config.hpp"
#include "platform/devices/sound_card_setting.hpp"
#include "platform/devices/uart_8250.hpp"
#include "platform/devices/xms_driver.hpp"
#include "platform/devices/xms_setting.hpp"
#include "platform/machine/machine.hpp"

namespace cascata::dev {

// Which of the optional devices a PC has, each in its own device's terms. The defaults are the
// PC the programs were written for.
struct DevicesConfig {
  static constexpr std::uint32_t kDefaultXmsKb = dev::kDefaultXmsKb;
  SoundCardConfig soundCard = Sb16Dsp::Config{};
  XmsConfig xmsKb = kDefaultXmsKb;
  SerialPortsConfig serialPorts{};  // none by default
};

// The devices the sound programs rely on, plugged into a machine: the interrupt controllers,
// the 16-bit DMA controller, the Sound Blaster 16 at 220h (IRQ 5, DMA 5), the XMS driver, the
// UARTs of the configured serial ports and the BIOS serial service with its data area, which
// keeps COMn in entry n - 1 (0 where that port is absent).
class PcDevices {
 public:
  PcDevices(machine::Machine& machine, const DevicesConfig& config);

  InterruptControllers& interruptControllers() { return pic_; }
  DmaController16& dma() { return dma_; }
  Sb16Dsp* soundCard() { return soundCard_ ? &*soundCard_ : nullptr; }
  XmsDriver* xms() { return xms_ ? &*xms_ : nullptr; }
  // COM1..COM4 as index 0..3; nullptr where the port is absent.
  Uart8250* serialPort(int index) { return serialPorts_[index] ? &*serialPorts_[index] : nullptr; }
  // Why the port at this base does not work, found by the UART's base as programs find a port
  // through the BIOS table, whatever order the table lists them in; None where no UART sits
  // there or nothing is wired to it. Each program words it in its own language.
  LinkFault serialFaultAt(std::uint16_t basePort) const;

  // The host audio backend the card plays into and records from; it must outlive the devices.
  void attachAudio(AudioStream* stream);
  // The host has no sound device and the card's sound goes nowhere, though nobody asked for
  // that: a program that would key a transmitter for silence can tell.
  void setSoundDeviceMissing(bool missing) { soundDeviceMissing_ = missing; }
  bool soundDeviceMissing() const { return soundDeviceMissing_; }
  // Whether the card's playback at rateHz reaches a sound output: not when the host has no
  // sound device, nor when the device's output does not open or take samples. Only then may
  // a program key a transmitter for it.
  bool soundOutputOpen(int rateHz);
  // The host serial backend behind COMn (index n - 1), seen through the port's keying guard;
  // it must outlive the devices.
  void attachSerial(int index, SerialLink* link);
  // The longest a transmission of the program can key a port, margin included: lines raised
  // longer are dropped by themselves.
  void limitKeying(std::int64_t limitUs);
  // Lines waiting for the sound device to play out drop now, and what the device still holds
  // of the sound is dropped with them, so that none of it plays unkeyed.
  void dropKeyingNow();

 private:
  InterruptControllers pic_;
  DmaController16 dma_;
  std::optional<Sb16Dsp> soundCard_;
  std::optional<XmsDriver> xms_;
  // Before the UARTs, which point at them, so that they go last.
  std::array<std::optional<KeyingGuard>, 4> keyingGuards_;
  std::array<std::optional<Uart8250>, 4> serialPorts_;
  BiosSerialService biosSerial_;
  AudioStream* audio_ = nullptr;
  bool soundDeviceMissing_ = false;
};

}  // namespace cascata::dev
