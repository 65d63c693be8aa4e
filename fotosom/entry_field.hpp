#pragma once
#include <string>

namespace cascata {
struct Pc;
}

namespace cascata::fotosom {

// What readField gives when Esc is pressed.
inline const std::string kEscapeText(1, '\x1b');

// Waits for any key; an extended key is taken whole, so its second byte is not left behind.
void waitForKey(Pc& pc);

// The framed entry field at (x, y) with its flickering cursor cell: up to 8 characters, no
// blanks, Backspace to correct, Enter to finish. Gives the text, or kEscapeText for Esc.
std::string readField(Pc& pc, int x, int y);

}  // namespace cascata::fotosom
