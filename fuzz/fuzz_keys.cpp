/*
 * Turns input bytes into scripted keystrokes and pauses, one choice byte at a time, with further
 * bytes filling in the details. Input that ends inside a keystroke still completes it, the absent
 * bytes reading as 0.
 */
#include "fuzz/fuzz_keys.h"

#include <chrono>
#include <vector>

#include "tests/support/keys.h"

namespace fuzzing {

namespace {

namespace keys = testing_support::keys;
using platform::Keystroke;

// The order is part of the input format: moving or adding an entry changes what saved inputs type.
std::vector<Keystroke> keys_acted_on() {
  std::vector<Keystroke> pool = {
      keys::enter(),        keys::keypad_enter(),  keys::esc(),       keys::tab(),
      keys::back_tab(),     keys::backspace(),     keys::up(),        keys::down(),
      keys::left(),         keys::right(),         keys::home(),      keys::end(),
      keys::page_up(),      keys::page_down(),     keys::insert(),    keys::del(),
      keys::ctrl_left(),    keys::ctrl_right(),    keys::ctrl_home(), keys::ctrl_end(),
      keys::ctrl_page_up(), keys::ctrl_page_down()};
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    pool.push_back(keys::ctrl(letter));
    pool.push_back(keys::alt(letter));
  }
  for (int n = 1; n <= 12; ++n) pool.push_back(keys::f(n));
  for (int n = 1; n <= 10; ++n) pool.push_back(keys::shift_f(n));
  return pool;
}

constexpr std::uint8_t a_pause = 254;
constexpr std::uint8_t any_bytes = 255;
constexpr std::chrono::milliseconds pause_step{5};

}  // namespace

void script_next_key(FuzzInput& input, testing_support::ScriptedKeyboard& keyboard) {
  static const auto pool = keys_acted_on();
  const auto choice = input.byte();
  // The pool holds 96 keys, so 0 to 95 pick one and 96 to 253 type a character. The pool is tested
  // first, so growing it past 254 entries would hide the pause.
  if (choice < pool.size()) {
    auto key = pool[choice];
    key.shift = input.byte();
    keyboard.type(key);
  } else if (choice == a_pause) {
    keyboard.pause(input.byte() * pause_step);
  } else if (choice == any_bytes) {
    const auto ascii = input.byte();
    const auto scan = input.byte();
    keyboard.type({ascii, scan, input.byte()});
  } else {
    keyboard.type(keys::ch(static_cast<char>(input.byte())));
  }
}

// Ends because every call consumes at least its choice byte.
void script_keys(FuzzInput& input, testing_support::ScriptedKeyboard& keyboard) {
  while (!input.empty()) script_next_key(input, keyboard);
}

}  // namespace fuzzing
