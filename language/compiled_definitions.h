#pragma once

#include <cstdint>
#include <vector>

// Compiled definitions: what the compiler makes of a definition source file, what the
// compiled file holds and what the loader and the key engine act on. Every word of the
// source language has one meaning here; keysuite-def(5) states them in full.
namespace language {

// A key of the programmable keyboard. The PC keyboard's keys carry the scan code of set 1
// that the keyboard sends for them: the code itself for the keys of the original keyboard,
// 0xE000 plus the code after the E0 prefix for the keys the enhanced keyboard added, 0xE11D
// for Pause. User and User Lock are keys of the programmable keyboard itself that no PC
// keyboard has: a definition makes them (PRESS user), and the PC never sees them.
enum class Key : std::uint16_t {
  none = 0,
  esc = 0x01,
  digit_1 = 0x02,
  digit_2 = 0x03,
  digit_3 = 0x04,
  digit_4 = 0x05,
  digit_5 = 0x06,
  digit_6 = 0x07,
  digit_7 = 0x08,
  digit_8 = 0x09,
  digit_9 = 0x0A,
  digit_0 = 0x0B,
  minus = 0x0C,
  equals = 0x0D,
  backspace = 0x0E,
  tab = 0x0F,
  q = 0x10,
  w = 0x11,
  e = 0x12,
  r = 0x13,
  t = 0x14,
  y = 0x15,
  u = 0x16,
  i = 0x17,
  o = 0x18,
  p = 0x19,
  left_bracket = 0x1A,
  right_bracket = 0x1B,
  enter = 0x1C,
  left_ctrl = 0x1D,
  a = 0x1E,
  s = 0x1F,
  d = 0x20,
  f = 0x21,
  g = 0x22,
  h = 0x23,
  j = 0x24,
  k = 0x25,
  l = 0x26,
  semicolon = 0x27,
  apostrophe = 0x28,
  grave = 0x29,
  left_shift = 0x2A,
  backslash = 0x2B,
  z = 0x2C,
  x = 0x2D,
  c = 0x2E,
  v = 0x2F,
  b = 0x30,
  n = 0x31,
  m = 0x32,
  comma = 0x33,
  period = 0x34,
  slash = 0x35,
  right_shift = 0x36,
  keypad_star = 0x37,
  left_alt = 0x38,
  space = 0x39,
  caps_lock = 0x3A,
  f1 = 0x3B,
  f2 = 0x3C,
  f3 = 0x3D,
  f4 = 0x3E,
  f5 = 0x3F,
  f6 = 0x40,
  f7 = 0x41,
  f8 = 0x42,
  f9 = 0x43,
  f10 = 0x44,
  num_lock = 0x45,
  scroll_lock = 0x46,
  keypad_7 = 0x47,
  keypad_8 = 0x48,
  keypad_9 = 0x49,
  keypad_minus = 0x4A,
  keypad_4 = 0x4B,
  keypad_5 = 0x4C,
  keypad_6 = 0x4D,
  keypad_plus = 0x4E,
  keypad_1 = 0x4F,
  keypad_2 = 0x50,
  keypad_3 = 0x51,
  keypad_0 = 0x52,
  keypad_point = 0x53,
  f11 = 0x57,
  f12 = 0x58,
  keypad_enter = 0xE01C,
  right_ctrl = 0xE01D,
  keypad_slash = 0xE035,
  print_screen = 0xE037,
  right_alt = 0xE038,
  home = 0xE047,
  up = 0xE048,
  page_up = 0xE049,
  left = 0xE04B,
  right = 0xE04D,
  end = 0xE04F,
  down = 0xE050,
  page_down = 0xE051,
  insert = 0xE052,
  del = 0xE053,
  pause = 0xE11D,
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
