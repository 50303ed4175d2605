/*
 * Holds key transitions in a ring in the order they were decided and hands them out once due.
 * push() works out each due time from the transition before it, and take_due() writes the events
 * and updates sent_down_, which therefore trails what has been queued.
 */
#include "engine/output_queue.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Far enough in the past that any gap after it is over, and far from overflowing.
constexpr Microseconds long_ago = std::numeric_limits<Microseconds>::min() / 4;
}  // namespace

OutputQueue::OutputQueue(std::size_t capacity)
    : ring_(std::max<std::size_t>(capacity, 16)),
      last_due_(long_ago),
      down_due_(key_code_count, long_ago) {}

void OutputQueue::grow() {
  std::vector<Transition> bigger(ring_.size() * 2);
  // Unrolls the ring from head_, so that the oldest transition lands at 0.
  for (std::size_t i = 0; i < size_; ++i) bigger[i] = ring_[(head_ + i) % ring_.size()];
  ring_ = std::move(bigger);
  head_ = 0;
}

void OutputQueue::push(Microseconds now, int code, std::int32_t value, Microseconds gap,
                       Microseconds hold) {
  if (size_ == ring_.size()) grow();
  // The larger of the two gaps counts: after one due at 5000 with gap 1000, a push at 5200 with
  // gap 0 is due at 6000.
  auto due = std::max(now, last_due_ + std::max(last_gap_, gap));
  const auto index = static_cast<std::size_t>(code);
  if (value == key_value::up) due = std::max(due, down_due_[index] + hold);
  if (value == key_value::down) down_due_[index] = due;
  ring_[(head_ + size_) % ring_.size()] = {due, static_cast<std::uint16_t>(code), value};
  ++size_;
  last_due_ = due;
  last_gap_ = gap;
}

// sent_down_ is kept: those keys are still down for the system and need an up.
void OutputQueue::drop_all() {
  head_ = 0;
  size_ = 0;
  last_due_ = long_ago;
  last_gap_ = 0;
}

std::size_t OutputQueue::take_due(Microseconds now, std::span<Event> out) {
  std::size_t written = 0;
  // Stops unless both the key event and its report fit, so a pair is never split.
  while (size_ > 0 && written + 2 <= out.size()) {
    const auto& next = ring_[head_];
    if (next.due > now) break;
    out[written++] = key_event(next.due, next.code, next.value);
    out[written++] = report_event(next.due);
    if (next.value == key_value::down) sent_down_.set(next.code);
    if (next.value == key_value::up) sent_down_.reset(next.code);
    head_ = (head_ + 1) % ring_.size();
    --size_;
  }
  return written;
}

std::optional<Microseconds> OutputQueue::next_due() const {
  if (size_ == 0) return std::nullopt;
  return ring_[head_].due;
}

}  // namespace engine
