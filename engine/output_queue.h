#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "engine/event.h"

namespace engine {

// How the engine spaces the key transitions it sends.
struct Timing {
  // Between a transition a definition sends and the one before or after it: some
  // applications and input methods drop keys that come faster.
  Microseconds gap = 1000;
  // The least time between the down and the up of a key a definition taps.
  Microseconds hold = 1000;
};

// The key transitions on their way out, in the order they were decided, each with the time
// it is due. A transition waits for the one before it, and for the gap that either of the
// two asks for; an up that ends a tap waits for the key's minimum hold. Nothing is allocated
// while the queue holds no more than its capacity.
class OutputQueue {
 public:
  explicit OutputQueue(std::size_t capacity);

  // Queues the transition of `code` to `value`, not before `now`. `gap` is what this
  // transition asks to be kept from its neighbours (0 for a key passed through); `hold` the
  // least time since the key's last down, for the up of a tap.
  void push(Microseconds now, int code, std::int32_t value, Microseconds gap, Microseconds hold);
  // Empties the queue: what was decided but not yet sent is forgotten.
  void drop_all();

  // Moves the transitions due at `now` into `out`, each followed by its SYN_REPORT, as many as
  // fit; gives the number of events written.
  std::size_t take_due(Microseconds now, std::span<Event> out);
  // When the first transition still queued is due; nothing when none is.
  std::optional<Microseconds> next_due() const;
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // The keys down as sent so far: what a stop must release.
  const KeySet& sent_down() const { return sent_down_; }

 private:
  struct Transition {
    Microseconds due;
    std::uint16_t code;
    std::int32_t value;
  };
  void grow();

  std::vector<Transition> ring_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  // The due time and gap of the last transition queued.
  Microseconds last_due_;
  Microseconds last_gap_ = 0;
  std::vector<Microseconds> down_due_;
  KeySet sent_down_;
};

}  // namespace engine
