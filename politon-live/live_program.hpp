#pragma once

namespace cascata {
struct Pc;
}

namespace cascata::live {

// The whole transceiver: start-up, then one receive cycle per turn until ESC.
void runPolitonLive(Pc& pc);

}  // namespace cascata::live
