/*
 * Plays a queue of keystrokes to the program under test, each stamped with the virtual time at
 * which it becomes visible. Typing appends at the back, while peeking, reading and waiting look at
 * the front and compare its arrival with the clock. A blocking call sleeps on that clock until the
 * front key is due. Polls that find nothing are counted, so a stuck loop ends in an exception.
 */
#include "tests/support/scripted_keyboard.h"

#include <algorithm>

#include "tests/support/keys.h"

namespace testing_support {

void ScriptedKeyboard::type(platform::Keystroke key) {
  // Counting from the later of the last arrival and now keeps the queue in time order: with the
  // last key due at 50 ms, the clock at 20 ms and a 10 ms pause, this key is due at 60 ms.
  auto arrival =
      queue_.empty() ? clock_.monotonic() : std::max(queue_.back().arrival, clock_.monotonic());
  arrival += pending_gap_;
  pending_gap_ = std::chrono::nanoseconds{0};
  queue_.push_back({key, arrival});
}

void ScriptedKeyboard::type(std::span<const platform::Keystroke> keys) {
  for (const auto& key : keys) type(key);
}

void ScriptedKeyboard::type(std::initializer_list<platform::Keystroke> keys) {
  for (const auto& key : keys) type(key);
}

void ScriptedKeyboard::paste(std::string text) {
  type(platform::paste_keystroke);
  queue_.back().paste = std::move(text);
}

void ScriptedKeyboard::type_paste_unless_whole() {
  if (pastes_whole_ || queue_.empty() || !queue_.front().paste) return;
  const auto pasted = std::move(queue_.front());
  queue_.pop_front();
  const auto strokes = keys::text(*pasted.paste);
  // Pushing to the front in reverse leaves the characters in text order, ahead of the keys
  // scripted after the paste.
  for (auto it = strokes.rbegin(); it != strokes.rend(); ++it)
    queue_.push_front({*it, pasted.arrival, std::nullopt});
}

bool ScriptedKeyboard::front_arrived() const {
  return !queue_.empty() && queue_.front().arrival <= clock_.monotonic();
}

void ScriptedKeyboard::note_idle_poll() {
  // A poll loop that waits lets virtual time move; only a loop that neither gets a key nor
  // lets time pass (or has nothing left to wait for) counts towards the limit.
  const auto now = clock_.monotonic();
  if (!queue_.empty() && now != last_poll_time_) idle_polls_ = 0;
  last_poll_time_ = now;
  if (++idle_polls_ > idle_poll_limit) throw ScriptExhausted();
}

void ScriptedKeyboard::throw_if_ended_by_signal() const {
  if (queue_.empty() && ending_signal_) throw platform::Interrupted(*ending_signal_, ending_cause_);
}

std::optional<platform::Keystroke> ScriptedKeyboard::peek() {
  throw_if_ended_by_signal();
  type_paste_unless_whole();
  if (!front_arrived()) {
    note_idle_poll();
    return std::nullopt;
  }
  idle_polls_ = 0;
  shift_state_ = queue_.front().key.shift;
  return queue_.front().key;
}

platform::Keystroke ScriptedKeyboard::read() {
  if (before_read_) before_read_();
  throw_if_ended_by_signal();
  if (queue_.empty()) throw ScriptExhausted();
  type_paste_unless_whole();
  const auto next = queue_.front();
  if (next.arrival > clock_.monotonic()) clock_.sleep_until(next.arrival);
  queue_.pop_front();
  idle_polls_ = 0;
  shift_state_ = next.key.shift;
  paste_read_ = next.paste;
  return next.key;
}

bool ScriptedKeyboard::wait_for_key(std::chrono::nanoseconds limit) {
  throw_if_ended_by_signal();
  if (front_arrived()) return true;
  const auto until = clock_.monotonic() + limit;
  // A key due within the limit ends the wait early: due in 30 ms with a limit of 50 ms, the clock
  // moves only 30 ms.
  if (!queue_.empty() && queue_.front().arrival <= until) {
    clock_.sleep_until(queue_.front().arrival);
    return true;
  }
  note_idle_poll();
  clock_.sleep_until(until);
  return false;
}

void ScriptedKeyboard::flush() {
  while (front_arrived()) queue_.pop_front();
}

void ScriptedKeyboard::stuff(std::span<const platform::Keystroke> keys) {
  // Only keys that have arrived are dropped; those due later stay queued behind the stuffed ones.
  flush();
  const auto now = clock_.monotonic();
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) queue_.push_front({*it, now});
}

std::vector<platform::Keystroke> ScriptedKeyboard::take_type_ahead() {
  std::vector<platform::Keystroke> keys;
  while (front_arrived()) {
    keys.push_back(queue_.front().key);
    queue_.pop_front();
  }
  return keys;
}

}  // namespace testing_support
