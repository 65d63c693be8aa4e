#include "platform/devices/pc_devices.hpp"

#include <charconv>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/devices/bios_data_area.hpp"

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
  for (int index = 0; index < 4; ++index) {
    const std::string name = "CASCATA_COM" + std::to_string(index + 1);
    const char* value = std::getenv(name.c_str());
    config.serialPorts[index] = value != nullptr && *value != '\0' && std::string_view(value) != "none";
  }
  return config;
}

PcDevices::PcDevices(machine::Machine& machine, const DevicesConfig& config)
    : pic_(machine.ports(), machine.cpu()), dma_(machine.ports(), machine.memory()), biosSerial_(machine) {
  if (config.soundCard) {
    Sb16Dsp::Config card;
    soundCard_.emplace(machine.ports(), machine.deviceClock(), pic_.line(card.irq), dma_.channel(card.dmaChannel16),
                       card);
  }
  if (config.xmsKb) xms_.emplace(machine.cpu(), machine.memory(), *config.xmsKb);

  BiosDataArea bios(machine.memory());
  int count = 0;
  for (int index = 0; index < 4; ++index) {
    bios.setSerialTimeout(index, 1);
    bios.setComBase(index, 0);
    if (!config.serialPorts[index]) continue;
    // COM1 and COM3 share IRQ 4, COM2 and COM4 IRQ 3.
    Uart8250::Config uart{kSerialBases[index], index % 2 == 0 ? 4 : 3};
    serialPorts_[index].emplace(machine.ports(), machine.deviceClock(), pic_.line(uart.irq), uart);
    bios.setComBase(index, uart.basePort);
    ++count;
  }
  bios.setSerialPortCount(count);
}

void PcDevices::attachSerial(int index, SerialLink* link) {
  if (serialPorts_[index]) serialPorts_[index]->attachLink(link);
}

void PcDevices::attachAudio(AudioStream* stream) {
  if (soundCard_) soundCard_->attachAudio(stream);
}

}  // namespace cascata::dev
