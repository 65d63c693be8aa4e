/*
 * Decides what keys the transmitter and then keys it. choosePtt turns the --ptt text and the
 * serial settings into a PttChoice, open() builds the port, the trace and the rig's keyer from it,
 * and key() and unkey() drive whichever of these exist. A port and a rig can be keyed together.
 * The keyed_ flag ties the calls together, so that unkeying may be asked for from several places.
 */
#include "cascata/ptt_keying.hpp"

#include "platform/host/serial/ptt_lines.hpp"
#include "platform/runtime/ignoring_case.hpp"

namespace cascata::station {

bool choosePtt(const std::string& option, const host::SerialSettings& settings, PttChoice& choice,
               std::string& problem) {
  choice = {};
  if (settings.rigctld) {
    choice.rig = true;
    choice.rigAddress = *settings.rigctld;
  }
  if (option.empty()) {
    // The index counts from 0 and the ports from 1: with the first entry empty and the second set,
    // the choice is port 2. If all are empty, portNumber stays 0 and only a rig from the settings,
    // if there is one, keys.
    for (std::size_t index = 0; index < settings.ports.size(); ++index) {
      if (settings.ports[index].empty()) continue;
      choice.portNumber = static_cast<int>(index) + 1;
      choice.serialValue = settings.ports[index];
      break;
    }
    return true;
  }
  // A --ptt value replaces the settings' rig instead of adding to it.
  choice.rig = false;
  if (rt::sameIgnoringCase(option, "none")) return true;
  std::optional<host::RigctldAddress> rig;
  if (host::parsePttSetting(option, rig) && rig) {
    choice.rig = true;
    choice.rigAddress = *rig;
    return true;
  }
  // The length is tested first, so option[3] exists when it is read. "com3" gives number 3 and the
  // wiring in ports[2]; "COM5" goes on to be tried as a serial port.
  if (option.size() == 4 && rt::sameIgnoringCase(option.substr(0, 3), "COM") && option[3] >= '1' && option[3] <= '4') {
    const int number = option[3] - '0';
    choice.portNumber = number;
    choice.serialValue = settings.ports[static_cast<std::size_t>(number - 1)];
    if (choice.serialValue.empty()) {
      problem = "--ptt " + option + ": CASCATA_COM" + std::to_string(number) + " wires it to nothing";
      return false;
    }
    return true;
  }
  std::string reason;
  // The backend is made just to learn whether the text names one and is dropped at once; open()
  // makes the one that is used.
  if (!host::createSerialBackend(option, reason)) {
    problem = "--ptt: \"" + option + "\" is no COM1..COM4, rigctld[:HOST[:PORT]], none or serial port" +
              (reason.empty() ? "" : " (" + reason + ")");
    return false;
  }
  // A port named directly has no COM number, so it takes 1: 0 would mean no serial lines.
  choice.portNumber = 1;
  choice.serialValue = option;
  return true;
}

std::unique_ptr<PttKeying> PttKeying::open(const PttChoice& choice, const host::SerialSettings& settings,
                                           const rt::Clock& clock, std::string& reason) {
  std::unique_ptr<PttKeying> keying(new PttKeying);
  keying->choice_ = choice;
  if (!settings.tracePath.empty()) {
    keying->trace_ = host::SerialTrace::open(settings.tracePath, clock, reason);
    if (!keying->trace_) {
      reason = "CASCATA_SERIAL_TRACE: " + reason;
      return nullptr;
    }
  }
  if (choice.portNumber != 0) {
    std::unique_ptr<host::SerialBackend> backend = host::createSerialBackend(choice.serialValue, reason);
    if (!backend) {
      reason = "COM" + std::to_string(choice.portNumber) + ": " + reason;
      return nullptr;
    }
    // The trace shows the lines on the connector, after the interface's choice of lines.
    if (keying->trace_)
      backend = std::make_unique<host::TracedSerial>(std::move(backend), *keying->trace_, choice.portNumber);
    keying->port_ = host::withPttLines(std::move(backend), settings.pttLines);
  }
  if (choice.rig) keying->rig_ = std::make_unique<host::RigctldKeyer>(choice.rigAddress, "cascata");
  return keying;
}

// After unkeying, the members go in reverse order of declaration, so port_ goes before trace_, to
// which a traced port holds a reference.
PttKeying::~PttKeying() { unkey(); }

bool PttKeying::failed() const {
  return (port_ && port_->fault() != dev::LinkFault::None) || (rig_ && rig_->fault() != dev::LinkFault::None);
}

bool PttKeying::key() {
  // Set before the lines are raised: if keying fails halfway, unkey() below would otherwise return
  // early and leave the half that worked keyed.
  keyed_ = true;
  if (port_) port_->setControlLines(true, true);
  if (rig_) {
    rig_->hold(1, true);
    // Keyed only once the daemon has it: a sound sent before would go out unkeyed.
    rig_->settle();
  }
  if (!failed()) return true;
  unkey();
  return false;
}

void PttKeying::unkey() {
  // Makes a second call do nothing, so the destructor may follow an unkey() already made.
  if (!keyed_) return;
  keyed_ = false;
  if (port_) port_->setControlLines(false, false);
  if (rig_) {
    rig_->hold(1, false);
    rig_->settle();
  }
}

void PttKeying::limitKeying(std::int64_t limitUs) {
  if (port_) port_->limitKeying(limitUs);
  if (rig_) rig_->limitKeying(limitUs);
}

void PttKeying::beat() {
  if (rig_) rig_->beat();
}

}  // namespace cascata::station
