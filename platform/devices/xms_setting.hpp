#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace cascata::dev {

// The extended memory of a PC, in KB, behind the XMS driver; none: no driver at all.
using XmsConfig = std::optional<std::uint32_t>;
inline constexpr std::uint32_t kDefaultXmsKb = 16384;
inline constexpr std::uint32_t kLargestXmsKb = 0xFFFF;  // what the driver's 16-bit answers can count

// The operator's size in KB (0 to 65535) or "none" in any case, into xmsKb; false, leaving
// xmsKb as it was, for anything else.
bool parseXmsSetting(std::string_view text, XmsConfig& xmsKb);

// What the setting takes, as the line about a value that is neither says it.
inline constexpr std::string_view kXmsSettingTakes = "is neither a size in KB (0 to 65535) nor none";

}  // namespace cascata::dev
