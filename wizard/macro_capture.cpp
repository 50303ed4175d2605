#include "wizard/macro_capture.h"

#include <chrono>
#include <utility>

#include "console/cursor.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/services.h"
#include "language/definition_layout.h"
#include "language/key_names.h"
#include "language/line_form.h"
#include "language/words.h"
#include "wizard/bottom_row.h"
#include "wizard/macro_display.h"
#include "wizard/macro_tables.h"
#include "wizard/reconciliation.h"
#include "wizard/special_keys.h"

namespace wizard {

namespace {

constexpr std::string_view enter_definition_text =
    "         Enter new key definition using the main computer keyboard.";
constexpr std::string_view commands_text =
    "Commands: Enter=accept, Backspace=erase a keytroke, ESC=special functions";
constexpr std::string_view special_keys_text =
    "To program ENTER, ESC, BACKSPACE, PNTSCRN, SCROLLOCK, PAUSE, etc. press ESC.";
constexpr std::string_view high_ascii_text =
    "Characters above 128  press ESC then select 'High ASCII INFO' for information";
constexpr int key_codes_row = 23;
constexpr int key_codes_column = 5;
constexpr int key_codes_width = 70;
constexpr int double_line = 2;
constexpr std::string_view macro_full_text =
    "The macro is full: its PRESS line holds 255 characters - Press Enter";
constexpr std::string_view not_in_code_page_text =
    "That character is not in code page 437 and cannot be typed - Press Enter";
// Each wait for a keystroke blocks this long at a time.
constexpr std::chrono::hours key_wait_slice{1};

// A number as BASIC's STR$ writes it: a blank, or the minus sign, before the digits.
std::string number_text(int n) {
  // std::to_string puts nothing before a number of 0 or more, so the sign is written apart from
  // the digits: 30 gives " 30" and -1 gives "-1".
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n);
}

platform::Keystroke wait_for_keystroke(platform::Machine& m) {
  for (;;) {
    if (const auto key = m.keyboard.peek()) return *key;
    m.keyboard.wait_for_key(key_wait_slice);
  }
}

// The frame of rows 18 to 24 with its texts, and the codes of the keystroke before the one now
// awaited. After Esc the codes line keeps the keystroke before it.
void draw_capture_panel(platform::Machine& m, const WizardState& state) {
  const auto& attributes = state.attributes;
  const bool keep_key_codes = state.last_keystroke.scan == console::scan::esc;
  console::locate(m, 6, 1);
  // After Esc row 23 is left out: this call clears rows 18 to 22 and the next one row 24.
  console::clear_box(m, 18, 1, keep_key_codes ? key_codes_row - 1 : 24, 80, attributes.normal);
  if (keep_key_codes) console::clear_box(m, 24, 1, 24, 80, attributes.normal);
  console::draw_frame(m, 18, 1, 24, 80, double_line, attributes.normal);
  console::print_at(m, enter_definition_text, 0, 19, 2, attributes.highlight);
  console::print_chars_at(m, commands_text, 0, 20, 2);
  console::print_chars_at(m, special_keys_text, 0, 21, 2);
  console::print_chars_at(m, high_ascii_text, 0, 22, 2);
  if (keep_key_codes) return;
  console::print_at(m, std::string(key_codes_width, ' '), 0, key_codes_row, key_codes_column,
                    attributes.normal);
  console::print_at(m, key_codes_line(state.last_keystroke), 0, key_codes_row, key_codes_column,
                    attributes.normal);
}

// A PRESS line longer than a line of the editor could not be loaded or checked.
bool fits_on_its_line(std::string_view macro_text) {
  return language::press_line(macro_text).size() <=
         static_cast<std::size_t>(language::longest_line);
}

}  // namespace

SampledKeystroke sample_keystroke(platform::Machine& m) {
  const auto seen = wait_for_keystroke(m);
  // The wait only peeks, so this read is what removes the keystroke; without it the next call
  // would see the same one again.
  const auto taken = m.keyboard.read();
  SampledKeystroke key{seen.shift, seen.scan, seen.ascii, console::key_text(taken)};
  // The bound keeps the lookup inside the name table; a scan code such as E0h lies beyond it and
  // keeps the text made from the keystroke.
  if (seen.scan < language::key_name_count)
    key.key_name_text = std::string(language::key_name_for_scan(seen.scan));
  return key;
}

std::string key_codes_line(const SampledKeystroke& key) {
  return "Key Codes    -    Shift: " + number_text(key.shift_flags) +
         "    Scan: " + number_text(key.scan) + "    Ascii: " + number_text(key.ascii) +
         "     Value: " + key.key_name_text;
}

std::string without_last_word(std::string_view macro_text) {
  const auto last_blank = macro_text.rfind(language::blank);
  // " a b" becomes " a"; a single word, whose blank is at position 0, and a text without a blank
  // both become empty.
  return std::string(macro_text.substr(0, last_blank == std::string_view::npos ? 0 : last_blank));
}

void accept_definition(WizardState& state) {
  auto& list = state.list;
  auto& definition = state.definition;
  // A reference, so each ++line below moves the list's own current line. With the ON line at 9,
  // PRESS goes to 10, RELEASE to 11 and DONE to 12.
  auto& line = list.current_line;
  // The current line must be the ON line on entry, and lock_key has to be read before it is reset
  // for the next definition.
  list.lines[line] =
      language::accepted_on_line(list.lines[line], definition.key_name, definition.lock_key);
  definition.lock_key = false;
  list.lines[++line] = language::press_line(definition.macro_text);
  list.lines[++line] = language::release_line(definition.macro_text);
  list.lines[++line] = std::string(language::keyword::done);
  definition.exists = false;
  state.modified = true;
}

void capture_macro(platform::Machine& m, WizardState& state) {
  auto& definition = state.definition;
  for (;;) {
    draw_capture_panel(m, state);
    const Definition before = definition;
    auto sampled = sample_keystroke(m);
    // No PC key types it, so it has no word; nor does it change the modifiers.
    if (sampled.ascii == 0 && sampled.scan == console::scan::character_not_in_code_page) {
      tell_centred(m, not_in_code_page_text, state.attributes);
      continue;
    }
    state.last_keystroke = std::move(sampled);
    const auto translation = translate_keystroke(state.last_keystroke);
    if (translation.action == KeyAction::erase_last_word) {
      // Backspace is no part of the macro: its shift flags change neither the words nor the
      // modifier state, so the word erased is the one typed last.
      definition.macro_text = without_last_word(definition.macro_text);
    } else {
      definition.macro_text +=
          reconcile_modifiers(state.last_keystroke.shift_flags, definition.modifier_state);
      definition.macro_text += translation.words;
    }
    const bool special_keys = translation.action == KeyAction::special_keys;
    if (special_keys && special_keys_menu(m, state) == SpecialKeysEnd::aborted) return;
    if (definition.macro_text.size() > before.macro_text.size() &&
        !fits_on_its_line(definition.macro_text)) {
      definition = before;
      if (translation.action != KeyAction::accept)
        tell_centred(m, macro_full_text, state.attributes);
    }
    if (translation.action == KeyAction::accept) {
      accept_definition(state);
      return;
    }
    show_macro_text(m, definition.macro_text, state.attributes);
  }
}

}  // namespace wizard
