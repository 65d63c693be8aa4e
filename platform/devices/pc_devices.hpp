#pragma once
#include <cstdint>
#include <optional>

#include "platform/devices/audio_stream.hpp"
#include "platform/devices/dma.hpp"
#include "platform/devices/pic.hpp"
#include "platform/devices/sb16_dsp.hpp"
#include "platform/devices/xms_driver.hpp"
#include "platform/machine/machine.hpp"

namespace cascata::dev {

struct DevicesConfig {
  static constexpr std::uint32_t kDefaultXmsKb = 16384;
  bool soundCard = true;
  std::optional<std::uint32_t> xmsKb = kDefaultXmsKb;  // none: no extended-memory driver
};

// CASCATA_XMS_KB (extended memory in KB, 0..65535, or "none" for no driver) and
// CASCATA_SOUND_CARD ("sb16", the default, or "none"). A value it cannot use is reported on
// standard error and the default taken.
DevicesConfig devicesConfigFromEnvironment();

// The devices the sound programs rely on, plugged into a machine: the interrupt controllers,
// the 16-bit DMA controller, the Sound Blaster 16 at 220h (IRQ 5, DMA 5) and the XMS driver.
class PcDevices {
 public:
  PcDevices(machine::Machine& machine, const DevicesConfig& config);

  InterruptControllers& interruptControllers() { return pic_; }
  DmaController16& dma() { return dma_; }
  Sb16Dsp* soundCard() { return soundCard_ ? &*soundCard_ : nullptr; }
  XmsDriver* xms() { return xms_ ? &*xms_ : nullptr; }

  // The host audio backend the card plays into and records from; it must outlive the devices.
  void attachAudio(AudioStream* stream);

 private:
  InterruptControllers pic_;
  DmaController16 dma_;
  std::optional<Sb16Dsp> soundCard_;
  std::optional<XmsDriver> xms_;
};

}  // namespace cascata::dev
