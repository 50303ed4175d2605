#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One line of a text, without its line end.
struct TextLine {
  // The line's bytes, or its first bytes when it is longer than the splitter keeps.
  std::string text;
  // The whole line's length in bytes.
  std::size_t length = 0;
};

// Finds the lines of a text that arrives in pieces: a line ends at CR, CR LF or LF, and a CR
// LF split between two pieces is still one line end. A last line without a line end counts
// when it is not empty.
class LineSplitter {
 public:
  static constexpr std::size_t keep_everything = std::numeric_limits<std::size_t>::max();

  // Lines longer than `longest_kept` bytes keep only their first bytes, so that one line
  // without an end cannot fill the memory.
  explicit LineSplitter(std::size_t longest_kept = keep_everything);

  // Takes the next bytes of the text and adds the lines they complete to `completed`.
  void feed(std::string_view bytes, std::vector<TextLine>& completed);
  // The end of the text: the last line when it has no line end and is not empty.
  std::optional<TextLine> finish();

  // The length of the line begun and not yet ended.
  std::size_t open_line_length() const { return open_.length; }

 private:
  void take(std::string_view bytes);

  std::size_t longest_kept_;
  TextLine open_;
  bool after_cr_ = false;
};

}  // namespace platform
