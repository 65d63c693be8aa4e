#include "politon-live/ptt.hpp"

#include "platform/devices/bios_data_area.hpp"
#include "platform/pc.hpp"
#include "politon-live/live_screen.hpp"

namespace cascata::live {

namespace {
constexpr std::uint8_t kSerialService = 0x14;
constexpr std::uint8_t kSendCharacter = 0x01;

const char* faultText(dev::LinkFault fault) {
  switch (fault) {
    case dev::LinkFault::None: return "";
    case dev::LinkFault::NotFound: return "nao encontrada";
    case dev::LinkFault::NoPermission: return "sem permissao (dialout)";
    case dev::LinkFault::Busy: return "ocupada";
    case dev::LinkFault::Failed: break;
  }
  return "falhou";
}
}  // namespace

PttPort::PttPort(Pc& pc) : pc_(pc) {
  pc.devices.limitKeying(kKeyingLimitUs);
  exitToken_ = pc.runtime.exitChain().add([this] { PttOff(); });
  suspendToken_ = pc.runtime.addSuspendHandler([this] {
    if (!keyed()) return;
    PttOff();
    // Nothing plays while the process sleeps: the lines do not wait for the sound.
    pc_.devices.dropKeyingNow();
  });
}

PttPort::~PttPort() {
  // A run that ends by an exception unwinds the program before the exit chain runs.
  PttOff();
  pc_.runtime.exitChain().remove(exitToken_);
  pc_.runtime.removeSuspendHandler(suspendToken_);
}

void PttPort::SelectNextPort() {
  // Compared in this order, as the cycle was first written.
  if (PttPortName == "COM-3") {
    PttPortName = "COM-4";
    PttIndex = 3;
  } else if (PttPortName == "COM-2") {
    PttPortName = "COM-3";
    PttIndex = 2;
  } else if (PttPortName == "COM-1") {
    PttPortName = "COM-2";
    PttIndex = 1;
  } else if (PttPortName == "COM-4") {
    PttPortName = "COM-1";
    PttIndex = 0;
  }
  fault_.clear();
}

void PttPort::ShowPort(gfx::Graphics& graphics) const {
  clearInside(graphics, 571, 429);
  drawText(graphics, gfx::FontId::Bitmap8x8, 1, fault_.empty() ? 2 : 12, 576, 437, PttPortName);
}

void PttPort::PttOn() {
  const std::uint16_t base = dev::BiosDataArea(pc_.machine.memory()).comBase(PttIndex);
  // Known before the service raises the lines: a stop while it waits for the modem still
  // finds them to drop.
  keyedMcr_ = base == 0 ? 0 : static_cast<std::uint16_t>(base + 4);
  machine::Registers send;
  send.ax = kSendCharacter << 8;
  send.dx = PttIndex;
  pc_.machine.cpu().softwareInterrupt(kSerialService, send);
  // The service's answer tells nothing about the lines: only whether a modem answered.
  fault_.clear();
  // The port the table names for COM-n, wherever the table lists it.
  fault_ = base == 0 ? "nao configurada" : faultText(pc_.devices.serialFaultAt(base));
}

void PttPort::PttOff() {
  if (keyedMcr_ == 0) return;
  pc_.machine.ports().writeByte(keyedMcr_, 0x00);
  keyedMcr_ = 0;
}

}  // namespace cascata::live
