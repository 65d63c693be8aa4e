#pragma once

namespace cascata::rt {

// The C library's error number nearest to a Windows error code, so that the I/O result codes
// and the operator's messages come out as they do on other systems.
int errnoFromWindows(unsigned long error);

}  // namespace cascata::rt
