#pragma once
#include <cstdint>
#include <string>

namespace cascata::host {

// The Unicode character a code page 850 byte of the text page shows as.
char32_t unicodeOfCp850(std::uint8_t character);
// Appends a character of the Basic Multilingual Plane in UTF-8.
void appendUtf8(std::string& out, char32_t code);

}  // namespace cascata::host
