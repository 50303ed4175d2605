#pragma once

#include <string_view>

namespace platform {

// Turns off the input modes a program may turn on and leave on when it ends: mouse reporting
// of every kind (X10, normal, highlight, button-event and any-event tracking; the UTF-8, SGR,
// urxvt and SGR-pixel encodings), focus reporting, bracketed paste, application cursor keys
// (DECCKM) and the application keypad (DECKPNM).
inline constexpr std::string_view reset_input_modes =
    "\x1b[?9;1000;1001;1002;1003;1004;1005;1006;1015;1016;2004;1l\x1b>";

// Sets the kitty keyboard protocol's flags of the current screen to none (for a terminal that
// speaks the protocol).
inline constexpr std::string_view reset_kitty_flags = "\x1b[=0;1u";

}  // namespace platform
