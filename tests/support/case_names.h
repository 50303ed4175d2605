#pragma once

#include <string>
#include <string_view>

#include "platform/video.h"

// Names for the cases of parameterised tests, so that each case is named for what it checks.
namespace testing_support {

// A case name that spells out a text: letters and digits as they are, one blank between two
// words as an underscore, every other character by name ("blank", "minus", "point", "x0C" ...),
// a run of one character as its count and name (" 1  2 x" gives "blank_1_2blanks_2_x"),
// "empty" for the empty text. A long text is cut, with how much was left out.
std::string text_name(std::string_view text);

// A case name made of a label that says what the case checks: letters and digits as they are,
// every other run of characters one underscore ("shifted letter is left Shift" gives
// "shifted_letter_is_left_Shift").
std::string label_name(std::string_view label);

// The adapter's name: "mda", "hercules", "cga", "ega_mono", "ega_colour", "vga_mono",
// "vga_colour".
std::string adapter_name(platform::AdapterType adapter);

}  // namespace testing_support
