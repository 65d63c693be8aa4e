#pragma once

namespace cascata {
struct Pc;
}

namespace cascata::assina {

// MMSSTV writes its settings file when it closes, over any edit made while it ran. Whether it
// runs now; if it does, the screen that asks to close it first has been shown and answered.
bool mmsstvKeepsItsSettingsOpen(Pc& pc);

}  // namespace cascata::assina
