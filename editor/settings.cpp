#include "editor/settings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "console/services.h"
#include "language/line_form.h"

namespace editor {

namespace {

constexpr std::size_t settings_lines = 5;
constexpr double largest_setting = 1e9;
constexpr int lowest_wrap_column = 10;
constexpr int highest_wrap_column = 255;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Reads a run of digits into the value, returning how many there were.
int read_digits(std::string_view text, std::size_t& at, double& value, int& decimals,
                bool after_point) {
  int count = 0;
  for (; at < text.size() && is_digit(text[at]); ++at, ++count) {
    // Digits after the point join the same whole number and are only counted, so 2.75 becomes 275
    // with 2 decimals. The cap keeps a long run of digits finite.
    value = std::min(value * 10 + (text[at] - '0'), 1e300);
    if (after_point) ++decimals;
  }
  return count;
}

// An exponent: E or D, an optional sign and at least one digit; returns false when malformed.
bool read_exponent(std::string_view text, std::size_t& at, int& exponent) {
  // A number without an exponent is valid too and leaves the caller's 0.
  if (at >= text.size()) return true;
  if (text[at] != 'E' && text[at] != 'e' && text[at] != 'D' && text[at] != 'd') return false;
  ++at;
  int sign = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
  if (at >= text.size() || !is_digit(text[at])) return false;
  int value = 0;
  for (; at < text.size() && is_digit(text[at]); ++at)
    value = std::min(value * 10 + (text[at] - '0'), 9999);
  exponent = sign * value;
  return true;
}

constexpr double largest_margin = 999;  // the margin fields hold three digits

// A whole number as the settings file holds it.
std::string whole_number_text(double value) {
  return std::to_string(std::lround(value));
}

// The value of one settings line in its range; marks the settings damaged when the line is
// not a number or its value had to be brought into the range.
std::string text_setting(std::string_view line, const std::string& fallback, double highest,
                         bool& damaged) {
  const auto number = settings_number(line);
  if (!number) {
    damaged = true;
    return fallback;
  }
  if (*number < 0 || *number > highest) {
    damaged = true;
    return whole_number_text(std::clamp(*number, 0.0, highest));
  }
  return std::string(language::trim_blanks(line));
}

}  // namespace

std::optional<double> settings_number(std::string_view text) {
  text = language::trim_blanks(text);
  std::size_t at = 0;
  double sign = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
  double value = 0;
  int decimals = 0;
  int digits = read_digits(text, at, value, decimals, false);
  if (at < text.size() && text[at] == '.') {
    ++at;
    digits += read_digits(text, at, value, decimals, true);
  }
  if (digits == 0) return std::nullopt;
  int exponent = 0;
  if (!read_exponent(text, at, exponent) || at != text.size()) return std::nullopt;
  // The counted decimals come off the exponent here: 1.5E2 gives 15 * 10^(2-1) = 150. An infinite
  // result becomes 1e9, and the sign goes on after the clamp, which sees magnitudes only.
  const double scaled = value * std::pow(10.0, exponent - decimals);
  return sign * std::clamp(std::isfinite(scaled) ? scaled : largest_setting, 0.0, largest_setting);
}

double number_in(std::string_view text) {
  return settings_number(text).value_or(0.0);
}

std::optional<Settings> read_settings(platform::Machine& m) {
  if (!console::file_exists(m, settings_file_name)) return std::nullopt;
  const auto file = m.disk.read_lines(settings_file_name, settings_lines);
  const auto line = [&](std::size_t k) -> std::string_view {
    if (file.status != platform::DiskStatus::ok || k >= file.lines.size()) return {};
    return file.lines[k];
  };
  Settings settings;
  auto& damaged = settings.damaged;
  damaged = file.status != platform::DiskStatus::ok || file.lines.size() < settings_lines ||
            file.lines_left_out > 0 || file.lines_cut > 0 || file.read_in_part;
  settings.colour = number_in(line(0)) != 0;
  if (!settings_number(line(0))) damaged = true;
  const SettingsTexts defaults;
  // A left-margin line that is there but empty is kept empty: Print offers 10 for it.
  const bool left_margin_empty = file.status == platform::DiskStatus::ok && file.lines.size() > 1 &&
                                 language::trim_blanks(line(1)).empty();
  settings.texts.left_margin =
      left_margin_empty ? std::string()
                        : text_setting(line(1), defaults.left_margin, largest_margin, damaged);
  settings.texts.wrap_column =
      text_setting(line(2), defaults.wrap_column, highest_wrap_column, damaged);
  settings.texts.top_margin = text_setting(line(3), defaults.top_margin, largest_margin, damaged);
  settings.texts.page_length = text_setting(line(4), defaults.page_length, largest_margin, damaged);
  return settings;
}

int wrap_column_from(std::string_view text) {
  const double value = number_in(text);
  if (value <= 0) return 0;
  const auto column = static_cast<int>(std::lround(value));
  // A small value can still round to off: 0.4 gives 0, while 0.6 rounds to 1 and is raised to 10,
  // and 300 comes down to 255.
  if (column <= 0) return 0;
  return std::clamp(column, lowest_wrap_column, highest_wrap_column);
}

}  // namespace editor
