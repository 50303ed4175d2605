#pragma once

#include <string>
#include <string_view>

#include "editor/settings.h"
#include "editor/text_state.h"
#include "platform/printer.h"

// Printing the text with margins: the margins as numbers, and the lines and form feeds sent.
namespace editor {

// The whole-number margins go from 0 to what a 3-character field shows, so that no text can
// ask for an endless run of blanks or empty lines.
inline constexpr int largest_margin = 999;
inline constexpr std::size_t margin_field_width = 3;

// The number a margin text reads as: blanks anywhere are ignored; a sign, digits with a
// decimal point and an exponent (E or e and digits) are read up to the first character that
// cannot go on with the number; a text that does not begin with a number reads as 0.
double margin_value(std::string_view text);

// A margin text as its field shows it: padded with blanks to 3 characters; a longer text (from
// a settings file edited by hand) becomes the nearest usable whole number.
std::string margin_field_text(std::string_view text);

struct PrintMargins {
  int left = 8;             // blanks before each line
  int top = 6;              // empty lines at the top of each page
  double page_length = 56;  // a page ends once this many lines are on it (below 1: every line)
};

// The margins the three texts ask for; the left and top margins are taken to the nearest
// whole number (a half to the even one) and kept within 0 to 999.
PrintMargins print_margins(const SettingsTexts& texts);

struct PrintResult {
  enum class End {
    printed,
    // A line beginning with character 240: printing stops before it.
    stopped,
    // The printer could not be reached or refused a line.
    failed,
  };
  End end = End::printed;
  int line = 0;  // the line printing stopped or failed at
};

// Sends lines 1 to the last non-empty line: each page starts with the top margin's empty
// lines, each line comes after the left margin's blanks, a form feed ends each full page and
// one more ends the print. The printer is finished (its job handed over) in every case.
PrintResult print_text(platform::Printer& printer, const Text& text, const PrintMargins& margins);

}  // namespace editor
