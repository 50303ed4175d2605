// The terminal key decoder on any bytes, arriving in any pieces at any times, with or without
// the kitty keyboard protocol. What must hold: it never holds back more than the longest
// sequence, never holds bytes back without a deadline, lets go of everything once the deadline
// has passed, reads locks as off where the terminal cannot report them, and decodes bytes that
// arrive at the same moment the same however a read splits them.
//
// Input: a set-up byte (bit 0: kitty protocol; bit 1: the program clears locks between
// arrivals), then arrivals of [gap in ms][length][bytes][where a second read splits them]
// [locks to clear].
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/terminal/key_decoder.h"

namespace {

using namespace std::chrono_literals;
using fuzzing::require;
using terminal::InputEvent;
using terminal::KeyDecoder;
using Events = std::vector<InputEvent>;

constexpr std::uint8_t locks = platform::shift_bits::caps_lock | platform::shift_bits::num_lock;

void append(Events& all, const Events& more) {
  all.insert(all.end(), more.begin(), more.end());
}

void check_held_back(const KeyDecoder& decoder) {
  require(decoder.held_back() <= KeyDecoder::longest_sequence,
          "more than the longest sequence held back");
  require(decoder.held_back() == 0 || decoder.deadline().has_value(),
          "bytes held back with no deadline to let them go");
}

void check_locks_read_off(const Events& events) {
  for (const auto& event : events)
    require(event.kind != InputEvent::Kind::keystroke || (event.key.shift & locks) == 0,
            "a lock reads as on where the terminal cannot tell");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto setup = input.byte();
  const bool kitty = (setup & 1) != 0;
  const bool clears_locks = (setup & 2) != 0;
  KeyDecoder whole;  // each arrival in one read
  KeyDecoder split;  // each arrival in two reads at the same moment
  whole.use_kitty_protocol(kitty);
  split.use_kitty_protocol(kitty);
  Events from_whole;
  Events from_split;
  std::chrono::nanoseconds now{0};
  while (!input.empty()) {
    now += std::chrono::milliseconds(input.byte() % 64);  // on both sides of the Esc wait
    const auto bytes = input.bytes(input.byte());
    const auto cut = input.byte() % (bytes.size() + 1);
    append(from_whole, whole.feed(bytes, now));
    append(from_split, split.feed(bytes.substr(0, cut), now));
    append(from_split, split.feed(bytes.substr(cut), now));
    check_held_back(whole);
    check_held_back(split);
    const auto cleared = input.byte();
    if (clears_locks) {
      whole.clear_locks(cleared);
      split.clear_locks(cleared);
    }
  }
  now += 1s;
  append(from_whole, whole.expire(now));
  append(from_split, split.expire(now));
  require(whole.held_back() == 0 && !whole.deadline(), "something held after its deadline");
  require(split.held_back() == 0 && !split.deadline(), "something held after its deadline");
  require(from_whole == from_split, "the same bytes decoded differently when split");
  if (!kitty) check_locks_read_off(from_whole);
  return 0;
}
