#pragma once
#include <optional>
#include <string_view>

#include "platform/devices/sb16_dsp.hpp"

namespace cascata::dev {

// The sound card of a PC: the Sound Blaster 16 at its usual 220h, IRQ 5, DMA 5, or none.
using SoundCardConfig = std::optional<Sb16Dsp::Config>;

// The operator's word for the card, "sb16" or "none" in any case, into card; false, leaving
// card as it was, for any other.
bool parseSoundCardSetting(std::string_view text, SoundCardConfig& card);

// What the setting takes, as the line about a value that is neither says it.
inline constexpr std::string_view kSoundCardSettingTakes = "is neither sb16 nor none";

}  // namespace cascata::dev
