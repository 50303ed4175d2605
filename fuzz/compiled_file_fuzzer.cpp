// The compiled-file reader on any bytes: the loader reads files that may be damaged or hostile.
// What must hold: no read outside the bytes (the sanitizers watch), and a file the reader takes
// is exactly what the writer writes for what was read, byte for byte, so nothing a writer would
// not write gets through.
//
// Input: [mode][the rest]. Mode 0: the rest is the file. Any other mode: the rest is laid over a
// file the writer made, from the byte the mode names on, and the CRC made right again, so that
// the checks behind the CRC are reached.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "language/compiled_file.h"

namespace {

using fuzzing::require;
using language::Action;
using language::Key;
using language::Modifier;

std::string made_file() {
  language::CompiledDefinitions definitions;
  definitions.definitions.push_back(
      {Key::f1,
       {language::bit(Modifier::shift), language::bit(Modifier::ctrl)},
       {Action::force_down(Modifier::shift), Action::down(Key::h),
        Action::force_up(Modifier::shift), Action::save(), Action::clear(), Action::restore()},
       {Action::up(Key::h)},
       3});
  definitions.definitions.push_back({Key::keypad_minus, {}, {Action::alt_code(135)}, {}, 7});
  return language::encode_compiled(definitions);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const auto mode = input.byte();
  std::string bytes;
  if (mode == 0) {
    bytes = std::string(input.rest());
  } else {
    bytes = made_file();
    const auto over = input.rest();
    const std::size_t at = mode % bytes.size();
    bytes.replace(at, std::min(over.size(), bytes.size() - at), over);
    if (bytes.size() >= language::compiled_header_size)
      put32(bytes, 24, language::crc32(std::string_view(bytes).substr(32)));
  }
  const auto read = language::read_compiled(bytes);
  require(read.definitions.has_value() != !read.error.empty(), "neither read nor refused");
  if (read.definitions)
    require(language::encode_compiled(*read.definitions) == bytes,
            "a file taken that the writer would not write");
  return 0;
}
