/*
 * Holds the program's description in a function-local static, built at the first call, so the
 * returned reference stays valid afterwards.
 */
#include "pinoscom/program_about.hpp"

namespace cascata::pinoscom {

const host::ProgramAbout& programAbout() {
  static const host::ProgramAbout about{
      "pinoscom",
      "a serial-port control-line tester: sets DTR and RTS and shows what CTS, DSR, DCD and RI say.",
      {},
      {.serialPorts = true},
      {
      {"0", "the operator ended with Esc, or at the port prompt"},
      }};
  return about;
}

}  // namespace cascata::pinoscom
