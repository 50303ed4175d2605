#pragma once

#include <array>
#include <cstdint>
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

enum class StepKind : std::uint8_t {
  down,             // the key goes down (re-pressed when it already is)
  up,               // the key goes up, whoever else holds it
  tap,              // down, then up after the minimum hold
  save,             // keep which modifiers are down
  clear,            // every modifier up
  restore,          // the modifiers as SAVE kept them
  user_down,        // the User modifier held
  user_up,          // the User modifier let go
  user_lock_toggle  // User Lock on or off
};

struct Step {
  StepKind kind = StepKind::tap;
  std::uint16_t code = 0;  // the key, for down, up and tap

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

  // The first definition of `key` whose condition holds in `state`; null when none does.
  const Definition* find(int key, std::uint16_t state) const;

  std::size_t size() const { return definitions_.size(); }
  // The most steps one half of a definition has.
  std::size_t longest_half() const { return longest_half_; }
  const Step* steps(std::uint32_t first) const { return steps_.data() + first; }

 private:
  std::vector<Definition> definitions_;
  std::vector<Step> steps_;
  // The definitions of each key, in the order they are tried.
  std::array<std::vector<std::uint32_t>, key_code_count> by_key_;
  std::size_t longest_half_ = 0;
};

}  // namespace engine
