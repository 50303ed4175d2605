/*
 * Each read takes its bytes off the front of one shared view, so the order of calls decides what
 * every input byte means.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

std::uint8_t FuzzInput::byte() {
  if (rest_.empty()) return 0;
  const auto value = static_cast<std::uint8_t>(rest_.front());
  rest_.remove_prefix(1);
  return value;
}

std::uint16_t FuzzInput::word() {
  const auto high = byte();
  // The high byte is read in its own statement because the operands of | have no fixed order of
  // evaluation.
  return static_cast<std::uint16_t>(high << 8 | byte());
}

std::string_view FuzzInput::bytes(std::size_t count) {
  const auto taken = rest_.substr(0, count);
  rest_.remove_prefix(taken.size());
  return taken;
}

std::string_view FuzzInput::rest() {
  return bytes(rest_.size());
}

std::string file_text(FuzzInput& input, bool repeated) {
  constexpr std::size_t longest_file = 4 << 20;
  // Zero still gives one copy, since the loop counts from 1; 255 allows up to 4080, the size limit
  // permitting.
  const auto times = 16 * static_cast<std::size_t>(input.byte());
  const std::string once(input.bytes(input.word()));
  std::string text = once;
  if (repeated && !once.empty())
    for (std::size_t k = 1; k < times && text.size() + once.size() <= longest_file; ++k)
      text += once;
  return text;
}

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz target: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace fuzzing
