#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"

// Loaded definitions in the form the engine acts on: for each key code, its definitions in
// the order they are tried, and for each definition the steps of its two halves.
namespace engine {

// The states a condition can ask for, one bit each.
namespace state_bit {
inline constexpr std::uint16_t shift = 1 << 0;
inline constexpr std::uint16_t ctrl = 1 << 1;
inline constexpr std::uint16_t alt = 1 << 2;
inline constexpr std::uint16_t user = 1 << 3;
inline constexpr std::uint16_t caps_lock = 1 << 4;
inline constexpr std::uint16_t num_lock = 1 << 5;
inline constexpr std::uint16_t scroll_lock = 1 << 6;
inline constexpr std::uint16_t user_lock = 1 << 7;
}  // namespace state_bit

// The modifiers by number, as state_bit has them: bit N for modifier N.
namespace modifier {
inline constexpr std::uint16_t shift = 0, ctrl = 1, alt = 2, user = 3, caps_lock = 4, num_lock = 5,
                               scroll_lock = 6, user_lock = 7;
inline constexpr int count = 8;
}  // namespace modifier

enum class StepKind : std::uint8_t {
  down,              // the key goes down (up first when it is down already)
  up,                // the key goes up, when it is down
  tap,               // down, then up after the minimum hold
  force_down,        // the modifier made active
  force_up,          // the modifier made inactive, whoever holds it
  save,              // keep which modifiers are active
  clear,             // every modifier inactive
  restore,           // the modifiers active as SAVE kept them
  alt_code,          // the character of code page 437 numbered `value`, through Alt and the keypad
  user_down,         // the User key down: the User modifier active while it is held
  user_up,           // the User key up
  user_lock_toggle,  // User Lock turned over
};

struct Step {
  StepKind kind = StepKind::tap;
  // The key code (down, up, tap), the modifier's number (force_down, force_up) or the
  // character code (alt_code).
  std::uint16_t value = 0;

  friend bool operator==(const Step&, const Step&) = default;
};

struct Condition {
  std::uint16_t held = 0;      // every one of these
  std::uint16_t not_held = 0;  // none of these

  bool holds(std::uint16_t state) const {
    return (state & held) == held && (state & not_held) == 0;
  }
};

struct Definition {
  std::uint16_t key = 0;
  Condition condition;
  std::uint32_t press_first = 0, press_count = 0;
  std::uint32_t release_first = 0, release_count = 0;
  // The gap this definition's transitions keep; below 0: the engine's.
  Microseconds gap = -1;
  // Where it came from, for what the daemon reports.
  std::uint32_t source_line = 0;
};

class Table {
 public:
  // Adds a definition of `key`: tried after those added before for the same key.
  void add(std::uint16_t key, Condition condition, const std::vector<Step>& press,
           const std::vector<Step>& release, Microseconds gap = -1, std::uint32_t source_line = 0);

  // The first definition of `key` whose condition holds in `state` (its low 8 bits); null when
  // none does.
  const Definition* find(int key, std::uint16_t state) const;

  std::size_t size() const { return definitions_.size(); }
  // The most steps one half of a definition has.
  std::size_t longest_half() const { return longest_half_; }
  const Step* steps(std::uint32_t first) const { return steps_.data() + first; }

 private:
  std::vector<Definition> definitions_;
  std::vector<Step> steps_;
  // For each key with definitions, the definition that acts in each of the 256 states (the
  // first added whose condition holds), or none: a lookup costs the same however many
  // definitions a key has.
  static constexpr std::uint32_t none = 0xFFFFFFFF;
  using ByState = std::array<std::uint32_t, 256>;
  std::array<std::unique_ptr<ByState>, key_code_count> by_key_;
  std::size_t longest_half_ = 0;
};

}  // namespace engine
