#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The glyph a PC text screen shows for a code page 437 byte, as a Unicode code point. Bytes
// 1-31 and 127 have their pictures (smileys, arrows, ...); 0 and 255 show as a blank.
char32_t glyph_of(std::uint8_t character);

// The code page 437 byte for a typed Unicode character, if it has one.
std::optional<std::uint8_t> cp437_of(char32_t code_point);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

}  // namespace platform
