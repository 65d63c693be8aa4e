#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cascata::host {

// Turns what a terminal sends for keys into DOS key bytes: printable ASCII as itself, Enter 13,
// Backspace 8 (whichever of DEL and BS the terminal sends), Tab 9, Ctrl+letter as its control
// code, and the escape sequences of xterm, VT220 and the Linux console for the cursor block,
// Ins, Del, PgUp, PgDn and F1..F12 as 0 and the key's scan code (modifiers are dropped). An Esc
// is the Esc key once nothing follows it within kLoneEscUs; Alt+key, unknown sequences and
// characters outside ASCII are dropped, as the programs read call signs, numbers and ASCII names.
class TerminalKeys {
 public:
  static constexpr std::int64_t kLoneEscUs = 40'000;

  // The keys that bytes read at nowUs complete, in order.
  std::vector<std::uint8_t> feed(std::string_view bytes, std::int64_t nowUs);
  // With nothing more read: a held Esc becomes the Esc key once its time is up.
  std::vector<std::uint8_t> expire(std::int64_t nowUs);
  // When a held Esc times out, or -1 when nothing is held.
  std::int64_t escDeadlineUs() const { return held_.empty() ? -1 : heldSinceUs_ + kLoneEscUs; }

 private:
  // Decodes from the front of held_; false when what is there is not complete yet.
  bool decodeOne(std::vector<std::uint8_t>& keys);

  std::string held_;
  std::int64_t heldSinceUs_ = 0;
};

}  // namespace cascata::host
