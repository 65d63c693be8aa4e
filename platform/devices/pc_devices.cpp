/*
 * Builds a PC's optional devices from its configuration and connects them to the host backends.
 * Each configured serial port gets a keying guard, which stands between its UART and the host
 * link. The sound card and the guards share one audio stream, so keying can follow playback. Calls
 * for absent devices are skipped.
 */
#include "platform/devices/pc_devices.hpp"

#include "platform/devices/bios_data_area.hpp"

namespace cascata::dev {

PcDevices::PcDevices(machine::Machine& machine, const DevicesConfig& config)
    : pic_(machine.ports(), machine.cpu()), dma_(machine.ports(), machine.memory()), biosSerial_(machine) {
  if (const SoundCardConfig& card = config.soundCard)
    soundCard_.emplace(machine.ports(), machine.deviceClock(), pic_.line(card->irq), dma_.channel(card->dmaChannel16),
                       *card);
  if (config.xmsKb) xms_.emplace(machine.cpu(), machine.memory(), *config.xmsKb);

  BiosDataArea bios(machine.memory());
  int count = 0;
  for (int index = 0; index < 4; ++index) {
    bios.setSerialTimeout(index, 1);
    bios.setComBase(index, 0);
    const std::optional<Uart8250::Config>& uart = config.serialPorts[index];
    if (!uart) continue;
    serialPorts_[index].emplace(machine.ports(), machine.deviceClock(), pic_.line(uart->irq), *uart);
    keyingGuards_[index].emplace(machine.deviceClock(), index + 1);
    bios.setComBase(index, uart->basePort);
    ++count;
  }
  // Counts ports present, not the highest number: with only COM2 at 2F8h, entry 0 stays 0, entry 1
  // holds 2F8h and the count is 1.
  bios.setSerialPortCount(count);
}

void PcDevices::attachSerial(int index, SerialLink* link) {
  if (!serialPorts_[index]) return;
  keyingGuards_[index]->attach(link);
  // The UART gets the guard, never the bare link; a null link detaches it.
  serialPorts_[index]->attachLink(link != nullptr ? &*keyingGuards_[index] : nullptr);
}

void PcDevices::attachAudio(AudioStream* stream) {
  audio_ = stream;
  if (soundCard_) soundCard_->attachAudio(stream);
  for (auto& guard : keyingGuards_)
    if (guard) guard->setSound(stream);
}

void PcDevices::limitKeying(std::int64_t limitUs) {
  for (auto& guard : keyingGuards_)
    if (guard) guard->setLimitUs(limitUs);
}

void PcDevices::dropKeyingNow() {
  // Sound goes first: lines dropped before it would leave the rest playing unkeyed.
  if (audio_) audio_->dropPlayback();
  for (auto& guard : keyingGuards_)
    if (guard) guard->dropNow();
}

bool PcDevices::soundOutputOpen(int rateHz) {
  // Must precede the null test, which would otherwise report an open output.
  if (soundDeviceMissing_) return false;
  // Nothing attached is a test's bench without a line output: the card keeps its own pace.
  return audio_ == nullptr || audio_->playbackOpen(rateHz);
}

LinkFault PcDevices::serialFaultAt(std::uint16_t basePort) const {
  for (const std::optional<Uart8250>& uart : serialPorts_)
    if (uart && uart->config().basePort == basePort && uart->link() != nullptr) return uart->link()->fault();
  return LinkFault::None;
}

}  // namespace cascata::dev
