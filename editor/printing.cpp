/*
 * Turns the margin texts from the settings into numbers and sends the text to the printer page by
 * page. Pages counts lines and starts a page only when a line is there to go on it, and any
 * refusal by the printer stops the run. Every way out of print_text goes through finished, which
 * closes the job.
 */
#include "editor/printing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "console/line_list.h"

namespace editor {

namespace {

constexpr char stop_mark = '\xF0';

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Moves past a run of digits; how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& at) {
  const auto from = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return at - from;
}

bool is_sign(std::string_view text, std::size_t at) {
  return at < text.size() && (text[at] == '+' || text[at] == '-');
}

int whole_margin(double value) {
  // The clamp comes before the cast, because converting a double too large for an int is
  // undefined; 1e9 becomes 999.
  return static_cast<int>(std::nearbyint(std::clamp(value, 0.0, double{largest_margin})));
}

// What a page is while printing: started (its top margin sent) or not, and its lines.
class Pages {
 public:
  Pages(platform::Printer& printer, const PrintMargins& margins)
      : printer_(printer),
        margins_(margins),
        indent_(static_cast<std::size_t>(margins.left), ' ') {}

  // With a page length of 56, the 56th line sends the form feed. The next top margin waits for the
  // next line, so none is printed when the text ends there.
  bool print(const std::string& line) {
    if (!started_ && !start_page()) return false;
    if (!printer_.print_line(indent_ + line)) return false;
    if (++lines_ < margins_.page_length) return true;
    started_ = false;
    return printer_.form_feed();
  }

  bool started() const { return started_; }

 private:
  bool start_page() {
    started_ = true;
    lines_ = 0;
    for (int k = 0; k < margins_.top; ++k)
      if (!printer_.print_line("")) return false;
    return true;
  }

  platform::Printer& printer_;
  const PrintMargins& margins_;
  const std::string indent_;
  bool started_ = false;
  int lines_ = 0;
};

PrintResult finished(platform::Printer& printer, bool sent, PrintResult::End end, int line) {
  // Called before the result is looked at, so the job is closed after a failure too.
  const bool handed_over = printer.finish();
  if (!sent || !handed_over) return {PrintResult::End::failed, line};
  return {end, line};
}

}  // namespace

// The end of the number is found by hand, since strtod alone would also accept hex, inf and nan.
// "- 1 2.5Ex" is packed to "-12.5Ex"; no digits follow the E, so only "-12.5" is converted.
double margin_value(std::string_view text) {
  std::string compact;
  for (const char c : text)
    if (c != ' ') compact.push_back(c);
  std::size_t at = is_sign(compact, 0) ? 1 : 0;
  std::size_t digits = skip_digits(compact, at);
  if (at < compact.size() && compact[at] == '.') digits += skip_digits(compact, ++at);
  if (digits == 0) return 0;
  std::size_t end = at;
  if (at < compact.size() && (compact[at] == 'E' || compact[at] == 'e')) {
    std::size_t exponent = at + 1;
    if (is_sign(compact, exponent)) ++exponent;
    if (skip_digits(compact, exponent) > 0) end = exponent;
  }
  return std::strtod(compact.substr(0, end).c_str(), nullptr);
}

std::string margin_field_text(std::string_view text) {
  std::string shown(text);
  // "12.75" is too long for the field and becomes "13 "; the limit of 999 keeps the number within
  // three characters.
  if (shown.size() > margin_field_width) shown = std::to_string(whole_margin(margin_value(text)));
  shown.resize(margin_field_width, ' ');
  return shown;
}

PrintMargins print_margins(const SettingsTexts& texts) {
  // The page length is neither rounded nor limited: 56.5 ends a page after 57 lines.
  return {whole_margin(margin_value(texts.left_margin)),
          whole_margin(margin_value(texts.top_margin)), margin_value(texts.page_length)};
}

PrintResult print_text(platform::Printer& printer, const Text& text, const PrintMargins& margins) {
  const int last = console::last_nonempty_line(text.lines, max_lines);
  Pages pages(printer, margins);
  for (int k = 1; k <= last; ++k) {
    const auto& line = text.lines[k];
    // The marked line is not printed. If a full page has just ended, its form feed is already out
    // and no second one is sent.
    if (!line.empty() && line.front() == stop_mark) {
      // What is on the page so far comes out of the printer.
      const bool sent = !pages.started() || printer.form_feed();
      return finished(printer, sent, PrintResult::End::stopped, k);
    }
    if (!pages.print(line)) return finished(printer, false, PrintResult::End::failed, k);
  }
  return finished(printer, printer.form_feed(), PrintResult::End::printed, last);
}

}  // namespace editor
