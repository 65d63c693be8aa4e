#pragma once

namespace cascata::host {

// Sets hang-up-on-close on an open terminal device (libserialport clears it), so that the
// kernel drops DTR and RTS when the last holder of the port closes it, a process killed included.
bool hangUpOnClose(int fd);

}  // namespace cascata::host
