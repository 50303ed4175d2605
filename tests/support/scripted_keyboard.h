#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/virtual_clock.h"

namespace testing_support {

// Thrown by a scripted keyboard when the program waits for a key that will never come: the
// end of a scripted run.
class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("keyboard script exhausted") {}
};

// A keyboard fed from a script. Each scripted keystroke arrives at a virtual time; it can
// be peeked or read only once the clock has reached that time. Reading with nothing left to
// come, or polling without end, throws ScriptExhausted.
class ScriptedKeyboard : public platform::Keyboard {
 public:
  explicit ScriptedKeyboard(VirtualClock& clock) : clock_(clock) {}

  // Keys that arrive now (or right after the keys already scripted).
  void type(platform::Keystroke key);
  void type(std::span<const platform::Keystroke> keys);
  void type(std::initializer_list<platform::Keystroke> keys);
  // A paste the terminal brackets: whole (a paste_keystroke and its text) when the program
  // has asked for pastes whole by the time it reads it, otherwise the typed keys of its
  // characters.
  void paste(std::string text);
  // The next keys arrive this long after the last scripted key (or after now).
  void pause(std::chrono::nanoseconds gap) { pending_gap_ += gap; }
  // The shift-state byte while no key is being read; a key read or peeked sets it to its own.
  void hold(std::uint8_t shift_state) { shift_state_ = shift_state; }
  // Once the scripted keys are taken, the next wait for a key throws platform::Interrupted with
  // this signal, as the terminal's keyboard does when a signal arrives while it waits (or, with
  // Cause::left_unseen, when Ctrl-C is typed on a terminal too small to show the screen).
  void end_with_signal(int signal_number,
                       platform::Interrupted::Cause cause = platform::Interrupted::Cause::signal) {
    ending_signal_ = signal_number;
    ending_cause_ = cause;
  }
  // Called whenever the program asks to take a key, before it gets one: the program has done
  // all it does with the keys before, so a test can look at its state there.
  void before_each_read(std::function<void()> look) { before_read_ = std::move(look); }
  bool script_done() const { return queue_.empty(); }
  std::size_t keys_left() const { return queue_.size(); }

  std::optional<platform::Keystroke> peek() override;
  platform::Keystroke read() override;
  bool wait_for_key(std::chrono::nanoseconds limit) override;
  void flush() override;
  void stuff(std::span<const platform::Keystroke> keys) override;
  std::uint8_t shift_state() override { return shift_state_; }
  void clear_locks(std::uint8_t bits) override { shift_state_ &= static_cast<std::uint8_t>(~bits); }
  std::vector<platform::Keystroke> take_type_ahead() override;
  bool exact_modifiers() const override { return exact_modifiers_; }
  void take_pastes_whole(bool on) override { pastes_whole_ = on; }
  std::optional<std::string> take_paste() override { return std::exchange(paste_read_, {}); }
  // Whether the scripted shift bytes stand for exact modifiers (a kitty terminal) or inferred ones.
  void set_exact_modifiers(bool exact) { exact_modifiers_ = exact; }

  // Polls in a row that may find nothing before the keyboard declares an endless loop.
  static constexpr int idle_poll_limit = 200000;

 private:
  struct Scripted {
    platform::Keystroke key;
    std::chrono::nanoseconds arrival;
    std::optional<std::string> paste{};  // the text a paste_keystroke stands for
  };
  bool front_arrived() const;
  void note_idle_poll();
  void throw_if_ended_by_signal() const;
  void type_paste_unless_whole();

  VirtualClock& clock_;
  std::function<void()> before_read_;
  std::deque<Scripted> queue_;
  std::chrono::nanoseconds pending_gap_{0};
  std::uint8_t shift_state_ = 0;
  bool exact_modifiers_ = false;
  bool pastes_whole_ = false;
  std::optional<std::string> paste_read_;
  int idle_polls_ = 0;
  std::optional<int> ending_signal_;
  platform::Interrupted::Cause ending_cause_ = platform::Interrupted::Cause::signal;
  std::chrono::nanoseconds last_poll_time_{-1};
};

}  // namespace testing_support
