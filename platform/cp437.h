#pragma once

#include <cstddef>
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

// The length of the UTF-8 sequence a lead byte starts, 0 when it cannot start one.
int utf8_sequence_length(unsigned char lead);
// Whether `byte` may stand at `position` (1 for the byte after the lead) of the UTF-8 sequence
// that `lead` starts: a continuation byte, and no overlong form, surrogate or code point past
// U+10FFFF.
bool valid_utf8_continuation(unsigned char lead, std::size_t position, unsigned char byte);

}  // namespace platform
