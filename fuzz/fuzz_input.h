#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// A fuzzer's input, taken piece by piece. Past its end a byte is 0 and a run of bytes empty,
// so that every input, however short, is a complete case.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return rest_.empty(); }
  std::uint8_t byte();
  // Two bytes, the first the high one.
  std::uint16_t word();
  // The next `count` bytes, or as many as are left.
  std::string_view bytes(std::size_t count);
  std::string_view rest();

 private:
  std::string_view rest_;
};

// A file's text from the input: [how often to repeat it, in sixteens][its length, two bytes]
// [its bytes]. Repeated only when `repeated` (up to 4 MB), so that short inputs make files of
// thousands of lines or a line of megabytes.
std::string file_text(FuzzInput& input, bool repeated);

// What a fuzz target found: says what does not hold on standard error and aborts, so that the
// fuzzer keeps the input that shows it.
[[noreturn]] void fail(std::string_view what);

inline void require(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

}  // namespace fuzzing
