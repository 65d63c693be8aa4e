#pragma once

namespace cascata::station {

// `cascata id --call CALL -o FILE`: the station's ID as a sound file.
int runIdCommand(int argc, const char* const* argv);

}  // namespace cascata::station
