#include "platform/devices/pc_devices.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string_view>

namespace cascata::dev {

DevicesConfig devicesConfigFromEnvironment() {
  DevicesConfig config;
  if (const char* xms = std::getenv("CASCATA_XMS_KB"); xms != nullptr && *xms != '\0') {
    std::string_view text(xms);
    std::uint32_t sizeKb = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), sizeKb);
    if (text == "none") {
      config.xmsKb.reset();
    } else if (error == std::errc{} && end == text.data() + text.size() && sizeKb <= 0xFFFF) {
      config.xmsKb = sizeKb;
    } else {
      std::cerr << "CASCATA_XMS_KB: \"" << text << "\" is neither a size in KB (0 to 65535) nor none; using "
                << DevicesConfig::kDefaultXmsKb << "\n";
    }
  }
  if (const char* card = std::getenv("CASCATA_SOUND_CARD"); card != nullptr && *card != '\0') {
    std::string_view text(card);
    if (text == "none")
      config.soundCard = false;
    else if (text != "sb16")
      std::cerr << "CASCATA_SOUND_CARD: \"" << text << "\" is neither sb16 nor none; using sb16\n";
  }
  return config;
}

PcDevices::PcDevices(machine::Machine& machine, const DevicesConfig& config)
    : pic_(machine.ports(), machine.cpu()), dma_(machine.ports(), machine.memory()) {
  if (config.soundCard) {
    Sb16Dsp::Config card;
    soundCard_.emplace(machine.ports(), machine.deviceClock(), pic_.line(card.irq), dma_.channel(card.dmaChannel16),
                       card);
  }
  if (config.xmsKb) xms_.emplace(machine.cpu(), machine.memory(), *config.xmsKb);
}

void PcDevices::attachAudio(AudioStream* stream) {
  if (soundCard_) soundCard_->attachAudio(stream);
}

}  // namespace cascata::dev
