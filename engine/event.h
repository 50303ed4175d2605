#pragma once

#include <linux/input-event-codes.h>

#include <array>
#include <bit>
#include <cstdint>

// Key events as Linux input devices report them: the fields of struct input_event, with the
// time in microseconds since an epoch the caller chooses.
namespace engine {

using Microseconds = std::int64_t;

struct Event {
  Microseconds time = 0;
  std::uint16_t type = 0;
  std::uint16_t code = 0;
  std::int32_t value = 0;

  friend bool operator==(const Event&, const Event&) = default;
};

// The values of an EV_KEY event.
namespace key_value {
inline constexpr std::int32_t up = 0;
inline constexpr std::int32_t down = 1;
inline constexpr std::int32_t repeat = 2;
}  // namespace key_value

// Every key code a Linux keyboard can report, KEY_RESERVED (0) included.
inline constexpr int key_code_count = KEY_CNT;

constexpr bool is_key_code(int code) {
  return code > 0 && code < key_code_count;
}

// A set of key codes.
class KeySet {
 public:
  constexpr bool test(int code) const { return (words_[word(code)] & bit(code)) != 0; }
  constexpr void set(int code) { words_[word(code)] |= bit(code); }
  constexpr void reset(int code) { words_[word(code)] &= ~bit(code); }
  constexpr void set(int code, bool on) { on ? set(code) : reset(code); }
  constexpr bool any() const {
    for (const auto w : words_)
      if (w != 0) return true;
    return false;
  }
  constexpr int count() const {
    int n = 0;
    for (const auto w : words_) n += std::popcount(w);
    return n;
  }
  // Calls `visit` with each code in the set, lowest first.
  template <typename Visit>
  constexpr void for_each(Visit&& visit) const {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      auto w = words_[i];
      while (w != 0) {
        const int low = std::countr_zero(w);
        w &= w - 1;
        visit(static_cast<int>(i * 64) + low);
      }
    }
  }
  friend constexpr bool operator==(const KeySet&, const KeySet&) = default;

 private:
  static constexpr std::size_t word(int code) { return static_cast<std::size_t>(code) / 64; }
  static constexpr std::uint64_t bit(int code) { return std::uint64_t{1} << (code % 64); }
  std::array<std::uint64_t, (key_code_count + 63) / 64> words_{};
};

constexpr Event key_event(Microseconds time, int code, std::int32_t value) {
  return {time, EV_KEY, static_cast<std::uint16_t>(code), value};
}
constexpr Event report_event(Microseconds time) {
  return {time, EV_SYN, SYN_REPORT, 0};
}
constexpr bool is_key_event(const Event& event) {
  return event.type == EV_KEY && is_key_code(event.code);
}

}  // namespace engine
