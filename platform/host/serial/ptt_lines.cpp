/*
 * Maps the program's DTR and RTS to one keyed state, and that state to the lines and level chosen
 * in PttLines.
 */
#include "platform/host/serial/ptt_lines.hpp"

namespace cascata::host {

PttLinesSerial::PttLinesSerial(std::unique_ptr<SerialBackend> inner, PttLines lines)
    : inner_(std::move(inner)), lines_(lines) {
  // Only idle-high lines need setting before the program's first call.
  if (lines_.keyOnLow) drive(false);
}

void PttLinesSerial::setControlLines(bool dtr, bool rts) { drive(dtr || rts); }

void PttLinesSerial::drive(bool keyed) {
  // With keyOnLow, keyed gives false and idle gives true; an unselected line stays low either way.
  const bool level = keyed != lines_.keyOnLow;
  inner_->setControlLines(lines_.dtr && level, lines_.rts && level);
}

std::unique_ptr<SerialBackend> withPttLines(std::unique_ptr<SerialBackend> backend, PttLines lines) {
  if (!backend || lines.asWritten()) return backend;
  return std::make_unique<PttLinesSerial>(std::move(backend), lines);
}

}  // namespace cascata::host
