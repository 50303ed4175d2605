#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc_keyboard.h"

// Compiled definitions: what the compiler makes of a definition source file, what the
// compiled file holds and what the loader and the key engine act on. Every word of the
// source language has one meaning here; keysuite-def(5) states them in full.
namespace language {

namespace compiled_detail {
constexpr std::uint16_t make_code(platform::PcKey key) {
  return platform::pc_key(key).make_code;
}
}  // namespace compiled_detail

// A key of the programmable keyboard. The PC keyboard's keys carry the scan code of set 1
// that the keyboard sends for them (the PC key table's make codes): the code itself for the
// keys of the original keyboard, 0xE000 plus the code after the E0 prefix for the keys the
// enhanced keyboard added, 0xE11D for Pause. User and User Lock are keys of the programmable
// keyboard itself that no PC keyboard has: a definition makes them (PRESS user), and the PC
// never sees them.
enum class Key : std::uint16_t {
  none = 0,
  esc = compiled_detail::make_code(platform::PcKey::escape),
  digit_1 = compiled_detail::make_code(platform::PcKey::digit_1),
  digit_2 = compiled_detail::make_code(platform::PcKey::digit_2),
  digit_3 = compiled_detail::make_code(platform::PcKey::digit_3),
  digit_4 = compiled_detail::make_code(platform::PcKey::digit_4),
  digit_5 = compiled_detail::make_code(platform::PcKey::digit_5),
  digit_6 = compiled_detail::make_code(platform::PcKey::digit_6),
  digit_7 = compiled_detail::make_code(platform::PcKey::digit_7),
  digit_8 = compiled_detail::make_code(platform::PcKey::digit_8),
  digit_9 = compiled_detail::make_code(platform::PcKey::digit_9),
  digit_0 = compiled_detail::make_code(platform::PcKey::digit_0),
  minus = compiled_detail::make_code(platform::PcKey::minus),
  equals = compiled_detail::make_code(platform::PcKey::equals),
  backspace = compiled_detail::make_code(platform::PcKey::backspace),
  tab = compiled_detail::make_code(platform::PcKey::tab),
  q = compiled_detail::make_code(platform::PcKey::q),
  w = compiled_detail::make_code(platform::PcKey::w),
  e = compiled_detail::make_code(platform::PcKey::e),
  r = compiled_detail::make_code(platform::PcKey::r),
  t = compiled_detail::make_code(platform::PcKey::t),
  y = compiled_detail::make_code(platform::PcKey::y),
  u = compiled_detail::make_code(platform::PcKey::u),
  i = compiled_detail::make_code(platform::PcKey::i),
  o = compiled_detail::make_code(platform::PcKey::o),
  p = compiled_detail::make_code(platform::PcKey::p),
  left_bracket = compiled_detail::make_code(platform::PcKey::left_bracket),
  right_bracket = compiled_detail::make_code(platform::PcKey::right_bracket),
  enter = compiled_detail::make_code(platform::PcKey::enter),
  left_ctrl = compiled_detail::make_code(platform::PcKey::left_ctrl),
  a = compiled_detail::make_code(platform::PcKey::a),
  s = compiled_detail::make_code(platform::PcKey::s),
  d = compiled_detail::make_code(platform::PcKey::d),
  f = compiled_detail::make_code(platform::PcKey::f),
  g = compiled_detail::make_code(platform::PcKey::g),
  h = compiled_detail::make_code(platform::PcKey::h),
  j = compiled_detail::make_code(platform::PcKey::j),
  k = compiled_detail::make_code(platform::PcKey::k),
  l = compiled_detail::make_code(platform::PcKey::l),
  semicolon = compiled_detail::make_code(platform::PcKey::semicolon),
  apostrophe = compiled_detail::make_code(platform::PcKey::apostrophe),
  grave = compiled_detail::make_code(platform::PcKey::grave),
  left_shift = compiled_detail::make_code(platform::PcKey::left_shift),
  backslash = compiled_detail::make_code(platform::PcKey::backslash),
  z = compiled_detail::make_code(platform::PcKey::z),
  x = compiled_detail::make_code(platform::PcKey::x),
  c = compiled_detail::make_code(platform::PcKey::c),
  v = compiled_detail::make_code(platform::PcKey::v),
  b = compiled_detail::make_code(platform::PcKey::b),
  n = compiled_detail::make_code(platform::PcKey::n),
  m = compiled_detail::make_code(platform::PcKey::m),
  comma = compiled_detail::make_code(platform::PcKey::comma),
  period = compiled_detail::make_code(platform::PcKey::period),
  slash = compiled_detail::make_code(platform::PcKey::slash),
  right_shift = compiled_detail::make_code(platform::PcKey::right_shift),
  keypad_star = compiled_detail::make_code(platform::PcKey::keypad_star),
  left_alt = compiled_detail::make_code(platform::PcKey::left_alt),
  space = compiled_detail::make_code(platform::PcKey::space),
  caps_lock = compiled_detail::make_code(platform::PcKey::caps_lock),
  f1 = compiled_detail::make_code(platform::PcKey::f1),
  f2 = compiled_detail::make_code(platform::PcKey::f2),
  f3 = compiled_detail::make_code(platform::PcKey::f3),
  f4 = compiled_detail::make_code(platform::PcKey::f4),
  f5 = compiled_detail::make_code(platform::PcKey::f5),
  f6 = compiled_detail::make_code(platform::PcKey::f6),
  f7 = compiled_detail::make_code(platform::PcKey::f7),
  f8 = compiled_detail::make_code(platform::PcKey::f8),
  f9 = compiled_detail::make_code(platform::PcKey::f9),
  f10 = compiled_detail::make_code(platform::PcKey::f10),
  num_lock = compiled_detail::make_code(platform::PcKey::num_lock),
  scroll_lock = compiled_detail::make_code(platform::PcKey::scroll_lock),
  keypad_7 = compiled_detail::make_code(platform::PcKey::keypad_7),
  keypad_8 = compiled_detail::make_code(platform::PcKey::keypad_8),
  keypad_9 = compiled_detail::make_code(platform::PcKey::keypad_9),
  keypad_minus = compiled_detail::make_code(platform::PcKey::keypad_minus),
  keypad_4 = compiled_detail::make_code(platform::PcKey::keypad_4),
  keypad_5 = compiled_detail::make_code(platform::PcKey::keypad_5),
  keypad_6 = compiled_detail::make_code(platform::PcKey::keypad_6),
  keypad_plus = compiled_detail::make_code(platform::PcKey::keypad_plus),
  keypad_1 = compiled_detail::make_code(platform::PcKey::keypad_1),
  keypad_2 = compiled_detail::make_code(platform::PcKey::keypad_2),
  keypad_3 = compiled_detail::make_code(platform::PcKey::keypad_3),
  keypad_0 = compiled_detail::make_code(platform::PcKey::keypad_0),
  keypad_point = compiled_detail::make_code(platform::PcKey::keypad_point),
  f11 = compiled_detail::make_code(platform::PcKey::f11),
  f12 = compiled_detail::make_code(platform::PcKey::f12),
  keypad_enter = compiled_detail::make_code(platform::PcKey::keypad_enter),
  right_ctrl = compiled_detail::make_code(platform::PcKey::right_ctrl),
  keypad_slash = compiled_detail::make_code(platform::PcKey::keypad_slash),
  print_screen = compiled_detail::make_code(platform::PcKey::print_screen),
  right_alt = compiled_detail::make_code(platform::PcKey::right_alt),
  home = compiled_detail::make_code(platform::PcKey::home),
  up = compiled_detail::make_code(platform::PcKey::up),
  page_up = compiled_detail::make_code(platform::PcKey::page_up),
  left = compiled_detail::make_code(platform::PcKey::left),
  right = compiled_detail::make_code(platform::PcKey::right),
  end = compiled_detail::make_code(platform::PcKey::end),
  down = compiled_detail::make_code(platform::PcKey::down),
  page_down = compiled_detail::make_code(platform::PcKey::page_down),
  insert = compiled_detail::make_code(platform::PcKey::insert),
  del = compiled_detail::make_code(platform::PcKey::del),
  pause = compiled_detail::make_code(platform::PcKey::pause),
  user = 0xF001,
  user_lock = 0xF002,
};

// True for the keys above: a value read from a file may be any number.
bool is_known_key(Key key);
// True for a key the PC sees (every known key but User and User Lock).
bool is_pc_key(Key key);

// The modifiers a condition looks at and a force code moves: four that are held while their
// key is down, four locks that their key turns on and off.
enum class Modifier : std::uint8_t {
  shift = 0,
  ctrl = 1,
  alt = 2,
  user = 3,
  caps_lock = 4,
  num_lock = 5,
  scroll_lock = 6,
  user_lock = 7,
};
inline constexpr int modifier_count = 8;

// A set of modifiers, one bit each: bit N for the modifier of value N.
using ModifierSet = std::uint8_t;

constexpr ModifierSet bit(Modifier modifier) {
  return static_cast<ModifierSet>(1U << static_cast<unsigned>(modifier));
}
constexpr bool is_lock(Modifier modifier) {
  return static_cast<unsigned>(modifier) >= static_cast<unsigned>(Modifier::caps_lock);
}

// The modifier a key holds while it is down (either Shift key holds Shift), or the lock it
// turns over when it goes down (Caps Lock, Num Lock, Scroll Lock, User Lock).
struct KeyRole {
  bool is_modifier = false;
  Modifier modifier = Modifier::shift;
};
KeyRole role_of(Key key);
// The key a force code presses to make a modifier active: the left one of a pair.
Key key_of(Modifier modifier);

// When a definition acts: every modifier of `held` is active (held down, or the lock on) and
// none of `not_held` is. Both empty: whatever is held.
struct KeyCondition {
  ModifierSet held = 0;
  ModifierSet not_held = 0;

  constexpr bool matches(ModifierSet active) const {
    return (active & held) == held && (active & not_held) == 0;
  }
  // A modifier both held and not held: no state matches.
  constexpr bool can_match() const { return (held & not_held) == 0; }
  // Every state that `other` matches, this matches too.
  constexpr bool covers(const KeyCondition& other) const {
    return (held & ~other.held) == 0 && (not_held & ~other.not_held) == 0;
  }

  bool operator==(const KeyCondition&) const = default;
};

enum class ActionKind : std::uint8_t {
  key_down = 1,    // `key` goes down (a key word after PRESS)
  key_up = 2,      // `key` comes up (a key word after RELEASE)
  force_down = 3,  // `modifier` becomes active: its key goes down, or the lock goes on (>>)
  force_up = 4,    // `modifier` becomes inactive: its keys come up, or the lock goes off (<<)
  save = 5,        // keep which modifiers are active
  clear = 6,       // make every modifier inactive
  restore = 7,     // make active exactly those SAVE kept
  alt_code = 8,    // type the character of code page 437 numbered `code` with Alt and the keypad
};
inline constexpr int action_kind_count = 8;

// One step of a macro. Only the field its kind names counts; the others are left at zero.
struct Action {
  ActionKind kind = ActionKind::key_down;
  Key key = Key::none;                  // key_down, key_up
  Modifier modifier = Modifier::shift;  // force_down, force_up
  std::uint8_t code = 0;                // alt_code

  static constexpr Action down(Key key) { return {ActionKind::key_down, key, {}, 0}; }
  static constexpr Action up(Key key) { return {ActionKind::key_up, key, {}, 0}; }
  static constexpr Action force_down(Modifier m) { return {ActionKind::force_down, {}, m, 0}; }
  static constexpr Action force_up(Modifier m) { return {ActionKind::force_up, {}, m, 0}; }
  static constexpr Action save() { return {ActionKind::save, {}, {}, 0}; }
  static constexpr Action clear() { return {ActionKind::clear, {}, {}, 0}; }
  static constexpr Action restore() { return {ActionKind::restore, {}, {}, 0}; }
  static constexpr Action alt_code(std::uint8_t code) {
    return {ActionKind::alt_code, {}, {}, code};
  }

  bool operator==(const Action&) const = default;
};

// One definition: when `key` goes down while `condition` holds, `press` runs; when that key
// comes up again, `release` runs, whatever is held by then.
struct CompiledDefinition {
  Key key = Key::none;
  KeyCondition condition;
  std::vector<Action> press;
  std::vector<Action> release;
  std::uint32_t source_line = 0;  // the line of its ON word, from 1

  bool operator==(const CompiledDefinition&) const = default;
};

// The definitions of one source file in the order of the file. Of the definitions whose key
// goes down and whose condition holds, the first acts and no other.
struct CompiledDefinitions {
  std::vector<CompiledDefinition> definitions;

  bool operator==(const CompiledDefinitions&) const = default;
};

}  // namespace language
