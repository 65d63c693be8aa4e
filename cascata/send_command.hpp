#pragma once

namespace cascata::station {

// `cascata send FILE... [--id CALL]`: the files on the air one after the other under one keying.
int runSendCommand(int argc, const char* const* argv);

}  // namespace cascata::station
