#pragma once

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/terminal/rendition.h"
#include "platform/video.h"

namespace terminal {

// What the environment says about the terminal: TERM, COLORTERM and NO_COLOR.
struct TerminalTraits {
  bool colours = true;       // false under NO_COLOR or on a terminal type without colours
  bool true_colour = false;  // COLORTERM is truecolor or 24bit
  // Erased cells take the pen's background, as in xterm; GNU screen (TERM screen...) does not
  // by default.
  bool back_colour_erase = true;
};

TerminalTraits traits_from_environment(
    const platform::EnvironmentLookup& environment = platform::process_environment);

// Why the programs cannot run on the terminal TERM names: one that cannot address the cursor
// (TERM dumb, empty or not set) cannot show a screen. Nothing when TERM names another.
std::optional<std::string> unusable_terminal(
    const platform::EnvironmentLookup& environment = platform::process_environment);

// The adapter the programs are told about.
platform::AdapterType adapter_for(const TerminalTraits& traits);
// How a frame is drawn: monochrome for a monochrome adapter or a terminal without colours.
ColourMode colour_mode_for(const TerminalTraits& traits, platform::AdapterType adapter);

}  // namespace terminal
