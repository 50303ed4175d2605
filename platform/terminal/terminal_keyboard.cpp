#include "platform/terminal/terminal_keyboard.h"

#include <algorithm>
#include <csignal>
#include <utility>

namespace terminal {

namespace {

constexpr int synchronized_output_mode = 2026;
constexpr std::uint8_t ctrl_c = 0x03;

}  // namespace

std::optional<platform::Keystroke> TerminalKeyboard::peek() {
  const bool waiting = key_waiting();
  present_if_due();
  if (!waiting) return std::nullopt;
  shift_state_ = entries_.front().key.shift;
  return entries_.front().key;
}

platform::Keystroke TerminalKeyboard::read() {
  if (entries_.empty() && keys_read_since_frame_ == 1) {
    // The last key came alone: it is shown now, whatever was typed since, so the terminal is
    // not looked at first; the wait after the frame finds a key that came meanwhile at once.
    throw_if_interrupted();
    wait_for_key_forever();
  } else if (key_waiting()) {
    // The program is behind the typing: its progress is shown once a frame interval.
    present_if_due();
  } else {
    wait_for_key_forever();
  }
  const auto key = entries_.front().key;
  entries_.pop_front();
  shift_state_ = key.shift;
  paste_read_.reset();
  if (key == platform::paste_keystroke && !pastes_.empty()) {
    paste_read_ = std::move(pastes_.front());
    pastes_.pop_front();
  }
  ++keys_read_since_frame_;
  return key;
}

bool TerminalKeyboard::wait_for_key(std::chrono::nanoseconds limit) {
  const auto until = port_.now() + limit;
  for (;;) {
    if (key_waiting()) return true;
    if (port_.now() >= until) return false;
    wait_for_input(until);
  }
}

void TerminalKeyboard::flush() {
  take_type_ahead();
}

void TerminalKeyboard::stuff(std::span<const platform::Keystroke> keys) {
  flush();
  for (const auto& key : keys) entries_.push_back({true, key});
}

std::uint8_t TerminalKeyboard::shift_state() {
  take_in_available();
  apply_shift_changes_before_next_key();
  return shift_state_;
}

void TerminalKeyboard::clear_locks(std::uint8_t bits) {
  decoder_.clear_locks(bits);
  const auto kept = static_cast<std::uint8_t>(~bits);
  shift_state_ &= kept;
  // Keys already waiting keep their characters, but the lock reads off with them too.
  for (auto& entry : entries_) entry.key.shift &= kept;
}

std::optional<std::string> TerminalKeyboard::take_paste() {
  return std::exchange(paste_read_, std::nullopt);
}

std::vector<platform::Keystroke> TerminalKeyboard::take_type_ahead() {
  take_in_available();
  std::vector<platform::Keystroke> keys;
  pastes_.clear();
  for (const auto& entry : entries_) {
    // A paste taken whole is no key for whoever reads the type-ahead next.
    if (entry.is_key && entry.key == platform::paste_keystroke) continue;
    if (entry.is_key)
      keys.push_back(entry.key);
    else
      shift_state_ = entry.key.shift;
  }
  entries_.clear();
  return keys;
}

TerminalKeyboard::Answers TerminalKeyboard::await_answers(std::chrono::nanoseconds limit) {
  const auto give_up = port_.now() + limit;
  // A terminal that floods the input before it answers is taken as one that does not.
  while (!device_attributes_answered_ && !type_ahead_full()) {
    const auto now = port_.now();
    if (now >= give_up) break;
    auto deadline = give_up;
    if (const auto d = escape_deadline(); d && *d < deadline) deadline = *d;
    accept(wait(deadline));
  }
  return answers_;
}

void TerminalKeyboard::take_in_available() {
  // Stop when nothing more is there, or when the queue is full: then only the signals.
  for (;;) {
    const bool full = type_ahead_full();
    const auto arrival = wait(port_.now());
    accept(arrival);
    if (full || arrival.bytes.empty() || closed_) return;
  }
}

bool TerminalKeyboard::key_waiting() {
  take_in_available();
  return key_queued();
}

bool TerminalKeyboard::key_queued() {
  throw_if_interrupted();
  apply_shift_changes_before_next_key();
  return !entries_.empty() && port_.screen_fits();
}

void TerminalKeyboard::wait_for_key_forever() {
  // Each wait has just taken in what there was: no second look before the key is given.
  do {
    wait_for_input(std::nullopt);
  } while (!key_queued());
}

void TerminalKeyboard::wait_for_input(std::optional<std::chrono::nanoseconds> until) {
  // A pending Esc is decided at its own deadline, which may come first.
  auto deadline = escape_deadline();
  if (until) deadline = deadline ? std::min(*deadline, *until) : until;
  // Nothing is waiting: a key typed alone is shown now, a flood or a burst of resizes once the
  // frame interval is over.
  if (frame_due() || keys_read_since_frame_ == 1) {
    present();
  } else {
    // Shown once the frame interval is over: a burst of resizes or of keys is painted once.
    const auto next_frame = *presented_at_ + frame_interval;
    deadline = deadline ? std::min(*deadline, next_frame) : next_frame;
  }
  accept(wait(deadline));
}

InputPort::Arrival TerminalKeyboard::wait(std::optional<std::chrono::nanoseconds> deadline) {
  if (type_ahead_full()) return port_.wait(deadline, InputPort::Listen::signals_only);
  const auto start = port_.now();
  auto arrival = port_.wait(deadline, InputPort::Listen::input_and_signals);
  input_watched_ += port_.now() - start;
  return arrival;
}

std::optional<std::chrono::nanoseconds> TerminalKeyboard::escape_deadline() {
  const auto due = decoder_.deadline();
  if (!due || type_ahead_full()) return std::nullopt;
  return port_.now() + (*due - input_watched_);
}

void TerminalKeyboard::present() {
  port_.present();
  presented_at_ = port_.now();
  keys_read_since_frame_ = 0;
}

bool TerminalKeyboard::frame_due() {
  return !presented_at_ || port_.now() - *presented_at_ >= frame_interval;
}

void TerminalKeyboard::present_if_due() {
  if (frame_due()) present();
}

void TerminalKeyboard::accept(const InputPort::Arrival& arrival) {
  queue(decoder_.feed(arrival.bytes, input_watched_));
  if (arrival.signal && !pending_signal_) pending_signal_ = arrival.signal;
  if (arrival.closed) closed_ = true;
}

void TerminalKeyboard::throw_if_interrupted() {
  if (pending_signal_) {
    const int signal_number = *pending_signal_;
    pending_signal_.reset();
    throw platform::Interrupted(signal_number);
  }
  if (closed_) throw platform::Interrupted(SIGHUP);
  if (left_unseen_) {
    left_unseen_ = false;
    throw platform::Interrupted(SIGINT, platform::Interrupted::Cause::left_unseen);
  }
}

void TerminalKeyboard::queue(const std::vector<InputEvent>& events) {
  for (const auto& event : events) {
    switch (event.kind) {
      case InputEvent::Kind::keystroke:
        // While nothing can be seen, Ctrl-C is the one key that acts: it leaves.
        if (event.key.ascii == ctrl_c && !port_.screen_fits())
          left_unseen_ = true;
        else
          entries_.push_back({true, event.key});
        break;
      case InputEvent::Kind::shift_state:
        entries_.push_back({false, event.key});
        break;
      case InputEvent::Kind::paste:
        entries_.push_back({true, platform::paste_keystroke});
        pastes_.push_back(event.text);
        break;
      case InputEvent::Kind::kitty_flags:
        answers_.kitty = true;
        break;
      case InputEvent::Kind::device_attributes:
        device_attributes_answered_ = true;
        break;
      case InputEvent::Kind::mode_report:
        if (event.mode == synchronized_output_mode && (event.setting == 1 || event.setting == 2))
          answers_.synchronized_output = true;
        break;
    }
  }
}

void TerminalKeyboard::apply_shift_changes_before_next_key() {
  while (!entries_.empty() && !entries_.front().is_key) {
    shift_state_ = entries_.front().key.shift;
    entries_.pop_front();
  }
}

}  // namespace terminal
