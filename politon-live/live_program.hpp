#pragma once

#include "platform/host/identification_settings.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::live {

// The whole transceiver: start-up, then one receive cycle per turn until ESC.
void runPolitonLive(Pc& pc);
// The same, its transmissions ending with the station's ID when one is due (CASCATA_ID_CALL).
void runPolitonLiveWithId(Pc& pc, const host::IdentificationSettings& id);

}  // namespace cascata::live
