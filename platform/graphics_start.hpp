#pragma once

namespace cascata {

struct Pc;

// The exit status of a program whose graphics screen cannot be started.
inline constexpr int kGraphicsErrorStatus = 254;

// Starts the graphics screen the way every program of the suite does. When it cannot be
// opened, the line "Graphics error: " and the library's message goes on the text page, which
// the launcher leaves on standard output, and the program ends with kGraphicsErrorStatus.
void startGraphics(Pc& pc);

}  // namespace cascata
