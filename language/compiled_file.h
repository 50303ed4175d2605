#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "language/compiled_definitions.h"

// The compiled definition file (.DEF): a header with a magic, a version, the counts, the length
// and a CRC-32, then the definitions and their steps as fixed-size records that refer to each
// other by index only. keysuite-def(5) gives the layout.
namespace language {

inline constexpr std::string_view compiled_magic{"KSDEF\x1a\r\n", 8};
inline constexpr std::uint16_t compiled_version = 1;
inline constexpr std::size_t compiled_header_size = 32;
inline constexpr std::size_t compiled_definition_size = 20;
inline constexpr std::size_t compiled_step_size = 4;

// Builds a compiled file one definition at a time, its records packed as they come.
class CompiledFileWriter {
 public:
  // The most a compiled file holds; what a keyboard needs stays far below.
  static constexpr std::size_t most_definitions = std::size_t{1} << 20;
  static constexpr std::size_t most_steps = std::size_t{1} << 23;

  // False, adding nothing, when the file would hold more than the most above.
  bool add(const CompiledDefinition& definition);
  std::size_t definitions() const { return definition_count_; }
  // The whole file.
  std::string finish() const;

 private:
  std::string definitions_;
  std::string steps_;
  std::size_t definition_count_ = 0;
  std::size_t step_count_ = 0;
};

std::string encode_compiled(const CompiledDefinitions& definitions);

// A compiled file read back: the definitions, or why the file is refused.
struct CompiledRead {
  std::optional<CompiledDefinitions> definitions;
  std::string error;
};
// Refuses every file that is not exactly as a compiler writes it: nothing read from it is
// trusted before it is checked.
CompiledRead read_compiled(std::string_view bytes);

// One line for a definition: its source line, key, condition and steps, as
//   "12: ON g [Shift :: Ctrl] PRESS >>Shift +h <<Shift RELEASE -h".
std::string dump_line(const CompiledDefinition& definition);

// The CRC-32 of zlib, PNG and gzip.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace language
