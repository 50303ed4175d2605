#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace editor {

inline constexpr std::string_view settings_file_name = "colrstat.mnu";

// Lines 2 to 5 of the settings file, held as texts; their numbers are taken when needed.
struct SettingsTexts {
  std::string left_margin = "8  ";
  std::string wrap_column = "0 ";
  std::string top_margin = "6  ";
  std::string page_length = "56 ";
  friend bool operator==(const SettingsTexts&, const SettingsTexts&) = default;
};

struct Settings {
  bool colour = false;
  SettingsTexts texts;
};

// The number a settings value holds: blanks around it, an optional sign, digits with an
// optional decimal point and an optional exponent. Nothing when the text is not such a number.
// Values are limited to +-1e9 so that no later conversion can overflow.
std::optional<double> settings_number(std::string_view text);

// The number in a text the way the settings are read when needed: 0 when it holds none.
double number_in(std::string_view text);

// Reads colrstat.mnu from the current directory; nothing when there is no such file. A value
// that is missing (a short file) or is not a number gets its default.
std::optional<Settings> read_settings(platform::Machine& m);

// The wrap column a wrap column text selects: 0 (off), or the number rounded to the nearest
// whole column and limited to 10 to 255.
int wrap_column_from(std::string_view text);

}  // namespace editor
