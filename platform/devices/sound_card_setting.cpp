/*
 * Turns the operator's word into a card configuration: sb16 gives the defaults, none empties it,
 * other text changes nothing.
 */
#include "platform/devices/sound_card_setting.hpp"

#include "platform/runtime/ignoring_case.hpp"

namespace cascata::dev {

bool parseSoundCardSetting(std::string_view text, SoundCardConfig& card) {
  if (rt::sameIgnoringCase(text, "sb16")) {
    card = Sb16Dsp::Config{};
    return true;
  }
  if (rt::sameIgnoringCase(text, "none")) {
    card.reset();
    return true;
  }
  return false;
}

}  // namespace cascata::dev
