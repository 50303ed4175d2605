/*
 * Keeps track of the modifiers a macro holds down, using a string of force codes as the state. One
 * function compares that state with a keystroke's shift flags and returns the codes that close the
 * gap; the other rebuilds the state from the text of a macro. The same state string must be passed
 * for each keystroke of a macro, since every call updates it.
 */
#include "wizard/reconciliation.h"

#include <algorithm>
#include <cstdint>

#include "console/line_list.h"
#include "language/words.h"
#include "platform/ascii.h"
#include "platform/keyboard.h"

namespace wizard {

namespace {

namespace bits = platform::shift_bits;
namespace force = language::force;
using language::blank;

struct ReconciledModifier {
  std::uint8_t bit;
  std::string_view down;  // also the pattern looked for in the modifier state
  std::string_view up;
};

// The order of the rows is the order in which the codes are written.
constexpr ReconciledModifier reconciled_modifiers[] = {
    {bits::left_shift, force::shift_down, force::shift_up},
    {bits::ctrl, force::ctrl_down, force::ctrl_up},
    {bits::alt, force::alt_down, force::alt_up},
    {bits::num_lock, force::numlock_down, force::numlock_up},
    {bits::caps_lock, force::capslock_down, force::capslock_up},
};

void append_word(std::string& text, std::string_view word) {
  text += blank;
  text += word;
}

// Where the force code starting at `at` ends: at the next blank, or for the two-word form of
// the locks (the arrows alone, a blank, the name) at the blank after the name.
std::size_t code_end(std::string_view text, std::size_t at) {
  auto end = text.find(blank, at);
  // With arrows of two characters at position 1, a blank at 3 means the name is a separate word,
  // so the search goes on to the blank after it.
  const bool arrows_alone = end == at + language::force_down_prefix.size();
  if (arrows_alone && end + 1 < text.size() && text[end + 1] != blank)
    end = text.find(blank, end + 1);
  return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

std::string reconcile_modifiers(int shift_flags, std::string& modifier_state) {
  std::string transition;
  for (const auto& modifier : reconciled_modifiers) {
    const bool active = (shift_flags & modifier.bit) != 0;
    const bool forced = console::count_matches(modifier_state, modifier.down) > 0;
    if (active && !forced) {
      append_word(transition, modifier.down);
    } else if (!active && forced) {
      append_word(transition, modifier.up);
      // This relies on forced having found a match, as erase throws on npos. The blank before the
      // code stays behind; matching looks for the code alone.
      modifier_state.erase(platform::find_ignoring_case(modifier_state, modifier.down),
                           modifier.down.size());
    }
  }
  // Appended after the loop, releases included. With D and U for Shift's codes, pressing turns ""
  // into " D", and releasing then leaves "  U" and returns " U".
  modifier_state += transition;
  return transition;
}

std::string modifier_state_of(std::string_view macro_text) {
  std::string state;
  for (auto at = macro_text.find(language::force_down_prefix); at != std::string_view::npos;
       at = macro_text.find(language::force_down_prefix, at + language::force_down_prefix.size())) {
    const auto end = code_end(macro_text, at);
    const auto code = macro_text.substr(at, end - at);
    std::string release(language::force_up_prefix);
    release += code.substr(language::force_down_prefix.size());
    // Without the clamp, a code that ends the text would start substr one past the end, which
    // throws.
    const auto after = macro_text.substr(std::min(end + 1, macro_text.size()));
    // One later release settles every earlier press of that modifier; a press after the last
    // release stays in the state.
    if (platform::find_ignoring_case(after, release) == std::string_view::npos)
      append_word(state, code);
  }
  return state;
}

}  // namespace wizard
