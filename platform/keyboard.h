#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// Bits of the BIOS shift-state byte.
namespace shift_bits {
inline constexpr std::uint8_t right_shift = 0x01;
inline constexpr std::uint8_t left_shift = 0x02;
inline constexpr std::uint8_t ctrl = 0x04;
inline constexpr std::uint8_t alt = 0x08;
inline constexpr std::uint8_t scroll_lock = 0x10;
inline constexpr std::uint8_t num_lock = 0x20;
inline constexpr std::uint8_t caps_lock = 0x40;
inline constexpr std::uint8_t insert = 0x80;
}  // namespace shift_bits

// One keystroke as the BIOS of an enhanced keyboard stores it in the type-ahead buffer,
// with the shift-state byte that was in force when it was typed.
struct Keystroke {
  std::uint8_t ascii = 0;
  std::uint8_t scan = 0;
  std::uint8_t shift = 0;
  friend bool operator==(const Keystroke&, const Keystroke&) = default;
};

// What a keyboard stores for a character typed that code page 437 cannot hold (a euro sign, a
// CJK character): an extended key no PC keyboard has, so a program that does not look for it
// ignores it as it does every extended key it does not know. The shift byte is the one in force.
inline constexpr std::uint8_t character_not_in_code_page_scan = 0xFF;
// That keystroke for a character `typed` that code page 437 lacks; nothing for a C1 control
// (80h to 9Fh), which is no character.
constexpr std::optional<Keystroke> character_not_in_code_page(char32_t typed, std::uint8_t shift) {
  if (typed < 0xA0) return std::nullopt;
  return Keystroke{0, character_not_in_code_page_scan, shift};
}

// Stands in the type-ahead for a paste the keyboard holds whole (see Keyboard::take_paste):
// an extended code that no key sends.
inline constexpr Keystroke paste_keystroke{0, 0xFE, 0};

// The keystroke as the standard BIOS read reports it: the separate cursor block's
// ASCII E0h becomes 0, and keypad Enter and keypad slash get their usual scan codes.
Keystroke standard_form(Keystroke stored);

// The BIOS keyboard: an unbounded type-ahead queue plus the shift-state byte.
class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // The next keystroke, as stored, without taking it; nothing when none is waiting.
  virtual std::optional<Keystroke> peek() = 0;
  // Takes the next keystroke, as stored, waiting for one as long as it takes.
  virtual Keystroke read() = 0;
  // Waits until a keystroke is waiting or the time limit has passed, without taking it; true
  // when one is waiting. A loop that polls for keys waits here instead of spinning.
  virtual bool wait_for_key(std::chrono::nanoseconds limit) = 0;
  // Discards every keystroke waiting.
  virtual void flush() = 0;
  // Replaces whatever is waiting with these keystrokes, in order.
  virtual void stuff(std::span<const Keystroke> keys) = 0;
  // The shift-state byte now.
  virtual std::uint8_t shift_state() = 0;
  // Switches the given lock bits off until the user switches them on again.
  virtual void clear_locks(std::uint8_t bits) = 0;
  // Everything still waiting, taken out of the queue: the type-ahead that the command
  // interpreter reads once the program has ended.
  virtual std::vector<Keystroke> take_type_ahead() = 0;
  // True when every keystroke's shift byte is exact: left and right Shift told apart, Num Lock
  // and Caps Lock as they are. False when the modifiers are inferred from what was typed (an
  // inferred Shift is the left one, the locks read as off).
  virtual bool exact_modifiers() const { return false; }
  // Whether a paste the terminal marks as one (bracketed paste) comes whole, as a
  // paste_keystroke in the type-ahead and its text from take_paste, or as the keys of its
  // characters (the default, and always on a keyboard that cannot tell a paste).
  virtual void take_pastes_whole(bool /*on*/) {}
  // The text, as the terminal sent it (UTF-8), of the paste whose paste_keystroke was read
  // last; nothing when there is none.
  virtual std::optional<std::string> take_paste() { return std::nullopt; }
};

// Thrown by a real keyboard when a terminating signal arrives while waiting for a key,
// so that the program unwinds (and may save its work) instead of dying in place.
class Interrupted : public std::runtime_error {
 public:
  // How the program was asked to end when no signal came: the user left a terminal too small
  // to show the screen, where the work could not be seen, let alone saved.
  enum class Cause { signal, left_unseen };
  explicit Interrupted(int signal_number, Cause why = Cause::signal)
      : std::runtime_error("interrupted by a signal"), signal(signal_number), cause(why) {}
  // The signal, or the one the way out stands for (SIGINT for Ctrl-C).
  int signal;
  Cause cause;
};

}  // namespace platform
