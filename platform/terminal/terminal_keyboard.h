#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "platform/keyboard.h"
#include "platform/terminal/input_port.h"
#include "platform/terminal/key_decoder.h"

namespace terminal {

// The BIOS keyboard of a terminal: an unbounded type-ahead queue filled by the key decoder.
// A read with nothing typed presents the screen and then blocks until input arrives; a
// terminating signal makes it throw platform::Interrupted.
class TerminalKeyboard : public platform::Keyboard {
 public:
  explicit TerminalKeyboard(InputPort& port) : port_(port) {}

  std::optional<platform::Keystroke> peek() override;
  platform::Keystroke read() override;
  bool wait_for_key(std::chrono::nanoseconds limit) override;
  void flush() override;
  void stuff(std::span<const platform::Keystroke> keys) override;
  std::uint8_t shift_state() override;
  void clear_locks(std::uint8_t bits) override;
  std::vector<platform::Keystroke> take_type_ahead() override;
  bool exact_modifiers() const override { return kitty_protocol(); }

  // Asks whether the terminal speaks the kitty keyboard protocol: true when it answered the
  // protocol query before the device attributes query (both already sent), within `limit`.
  // Keys typed meanwhile are kept.
  bool await_kitty_answer(std::chrono::nanoseconds limit);
  void use_kitty_protocol(bool on) { decoder_.use_kitty_protocol(on); }
  bool kitty_protocol() const { return decoder_.kitty_protocol(); }

 private:
  struct Answers {
    bool kitty = false;
    bool device_attributes = false;
  };
  // Takes in what has arrived without waiting.
  void take_in_available();
  // Takes in what has arrived; true when a keystroke is waiting. Throws on a signal.
  bool key_waiting();
  // Presents the screen and waits for input, until `until` at the latest (no limit: for ever).
  void wait_for_input(std::optional<std::chrono::nanoseconds> until);
  void accept(const InputPort::Arrival& arrival);
  // A terminating signal that arrived (or a terminal that went away) ends a read or peek.
  void throw_if_interrupted();
  void queue(const std::vector<InputEvent>& events);
  // Shift changes that came before the next key have happened by the time it is looked at.
  void apply_shift_changes_before_next_key();

  // The type-ahead in arrival order; shift changes keep their place between the keys.
  struct Entry {
    bool is_key;
    platform::Keystroke key;
  };
  InputPort& port_;
  KeyDecoder decoder_;
  std::deque<Entry> entries_;
  std::uint8_t shift_state_ = 0;
  Answers answers_;
  std::optional<int> pending_signal_;
  bool closed_ = false;
};

}  // namespace terminal
