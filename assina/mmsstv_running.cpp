/*
 * Looks for mmsstv.exe among the running programs and, if it is there, shows the notice and waits
 * for a key.
 */
#include "assina/mmsstv_running.hpp"

#include "assina/screens.hpp"
#include "platform/pc.hpp"
#include "platform/runtime/process_list.hpp"

namespace cascata::assina {

bool mmsstvKeepsItsSettingsOpen(Pc& pc) {
  if (!rt::programRunning("mmsstv.exe")) return false;
  showMmsstvRunning(pc.graphics);
  if (pc.console.readKey() == 0) pc.console.readKey();
  return true;
}

}  // namespace cascata::assina
