#pragma once

namespace cascata {
struct Pc;
}

namespace cascata::assina {

// The whole program on one PC: title and first prompt, the settings and their checks, the
// values and second prompt, then "assinat.mmv", "mmsstv.inb" and the new "mmsstv.ini", in
// that order. Ends through the run-time (exit status 0, 254 without graphics, or the I/O error
// number of a failure it does not handle).
void runAssina(Pc& pc);

}  // namespace cascata::assina
