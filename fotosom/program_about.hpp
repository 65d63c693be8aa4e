#pragma once
#include "platform/host/program_arguments.hpp"

namespace cascata::fotosom {

// What fotosom's --help and manual page say of it, and what of the station it uses.
const host::ProgramAbout& programAbout();

}  // namespace cascata::fotosom
