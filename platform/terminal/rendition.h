#pragma once

#include <cstdint>
#include <string>

namespace terminal {

// How the terminal shows colours.
enum class ColourMode {
  true_colour,  // the exact VGA palette as 24-bit colours
  ansi16,       // the 16 ANSI colours
  monochrome,   // plain, bold, underline, reverse, as a monochrome adapter shows attributes
};

// What a terminal cell looks like, apart from its character.
struct Rendition {
  int foreground = -1;  // PC colour 0-15; -1 the terminal's default
  int background = -1;  // PC colour 0-7; -1 the terminal's default
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool blank = false;  // a monochrome attribute that shows no character
  friend bool operator==(const Rendition&, const Rendition&) = default;
};

Rendition rendition_of(std::uint8_t attribute, ColourMode mode);

// Appends the SGR sequence that changes the terminal from `from` to `to` (nothing when they
// agree). Without a known `from` the sequence starts from a reset.
void append_sgr_change(std::string& out, const Rendition* from, const Rendition& to,
                       ColourMode mode);

}  // namespace terminal
