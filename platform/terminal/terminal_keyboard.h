#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/terminal/input_port.h"
#include "platform/terminal/key_decoder.h"

namespace terminal {

// The BIOS keyboard of a terminal: a type-ahead queue filled by the key decoder. A read with
// nothing typed presents the screen and then blocks until input arrives; a terminating
// signal makes it throw platform::Interrupted.
//
// The queue keeps every key typed, but the terminal is not read while it holds more than
// type_ahead_limit entries: the kernel then holds the writer back. While keys wait the screen
// is still presented, once a frame interval, so a flood of input shows its progress. A key
// read alone, as typing comes, is shown as soon as the program waits again, however soon
// after the last frame. Keys wait, too, while the terminal is too small to show the screen;
// Ctrl-C typed then is the way out: reads throw platform::Interrupted for SIGINT, with the cause
// left_unseen.
class TerminalKeyboard : public platform::Keyboard {
 public:
  static constexpr std::size_t type_ahead_limit = 4096;
  // The screen is presented at most once in this time (a flood of keys, a burst of resizes).
  static constexpr std::chrono::milliseconds frame_interval{25};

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
  void take_pastes_whole(bool on) override { decoder_.take_pastes_whole(on); }
  std::optional<std::string> take_paste() override;

  // What the terminal said to the queries sent as it starts.
  struct Answers {
    bool kitty = false;                // it speaks the kitty keyboard protocol
    bool synchronized_output = false;  // it knows mode 2026, set or reset
  };
  // Waits for the answers to the keyboard protocol query and the mode 2026 query (DECRQM),
  // which a terminal gives before its answer to the device attributes query; all three are
  // already sent. A terminal that gives no answer within `limit` has neither. Keys typed
  // meanwhile are kept.
  Answers await_answers(std::chrono::nanoseconds limit);
  void use_kitty_protocol(bool on) { decoder_.use_kitty_protocol(on); }
  bool kitty_protocol() const { return decoder_.kitty_protocol(); }

 private:
  // Takes in what has arrived without waiting.
  void take_in_available();
  // Takes in what has arrived; true when a keystroke is waiting and the screen can be shown.
  // Throws on a signal.
  bool key_waiting();
  // The same for what has been taken in already, without looking at the terminal again.
  bool key_queued();
  // Presents the screen as wait_for_input does and waits until a keystroke is queued.
  void wait_for_key_forever();
  // Presents the screen (if a frame is due) and waits for input, until `until` at the latest
  // (no limit: for ever).
  void wait_for_input(std::optional<std::chrono::nanoseconds> until);
  bool type_ahead_full() const { return entries_.size() > type_ahead_limit; }
  // Waits on the port: for input and signals, or only for signals while the queue is full.
  InputPort::Arrival wait(std::optional<std::chrono::nanoseconds> deadline);
  // When a pending Esc is decided, on the port's clock; nothing while the input is not read.
  std::optional<std::chrono::nanoseconds> escape_deadline();
  void present();
  // True when no frame was presented in the last frame interval.
  bool frame_due();
  void present_if_due();
  void accept(const InputPort::Arrival& arrival);
  // A terminating signal that arrived (or a terminal that went away) ends a read or peek.
  void throw_if_interrupted();
  void queue(const std::vector<InputEvent>& events);
  // Shift changes that came before the next key have happened by the time it is looked at.
  void apply_shift_changes_before_next_key();

  // The type-ahead in arrival order; shift changes keep their place between the keys.
  struct Entry {
    bool is_key = false;
    platform::Keystroke key;
  };
  InputPort& port_;
  KeyDecoder decoder_;
  std::deque<Entry> entries_;
  // The texts of the pastes whose paste_keystroke waits in entries_, in order, and the text
  // of the one read last.
  std::deque<std::string> pastes_;
  std::optional<std::string> paste_read_;
  std::uint8_t shift_state_ = 0;
  Answers answers_;
  bool device_attributes_answered_ = false;
  std::optional<int> pending_signal_;
  bool closed_ = false;
  bool left_unseen_ = false;
  std::optional<std::chrono::nanoseconds> presented_at_;
  std::size_t keys_read_since_frame_ = 0;
  // The decoder's clock: the time spent watching the input. A sequence split between two
  // reads is whole however long the program took between them (busy, or its queue full);
  // only silence while the input was watched makes an Esc the Esc key.
  std::chrono::nanoseconds input_watched_{0};
};

}  // namespace terminal
