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
  // The file does not read as the five values: a line is missing, cut or not a number, a
  // value lies outside its range, or lines follow the fifth. The texts then hold values in
  // range, so that the next write of the settings mends the file.
  bool damaged = false;
};

// Row 24 when the settings file is damaged.
inline constexpr std::string_view damaged_settings_message =
    " colrstat.mnu is damaged: values in range are used and written when next saved";

// The number a settings value holds: blanks around it, an optional sign, digits with an
// optional decimal point and an optional exponent. Nothing when the text is not such a number.
// Values are limited to +-1e9 so that no later conversion can overflow.
std::optional<double> settings_number(std::string_view text);

// The number in a text the way the settings are read when needed: 0 when it holds none.
double number_in(std::string_view text);

// Reads colrstat.mnu from the current directory; nothing when there is no such file. A value
// that is missing (a short file) or is not a number gets its default; a margin outside 0 to
// 999 or a wrap column outside 0 to 255 is brought into its range; either makes it damaged.
std::optional<Settings> read_settings(platform::Machine& m);

// The wrap column a wrap column text selects: 0 (off), or the number rounded to the nearest
// whole column and limited to 10 to 255.
int wrap_column_from(std::string_view text);

}  // namespace editor
