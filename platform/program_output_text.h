#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What a program writes to its standard output (UTF-8 text, perhaps with terminal control
// sequences) as code page 437 text for the PC screen's teletype output, piece by piece as it
// comes: a character or a sequence split between two pieces is put back together.
//
// Printable ASCII and the controls the teletype acts on (bell, backspace, tab, carriage return)
// pass, and a line feed starts a new line (carriage return and line feed), as on a terminal; escape
// sequences and control strings (colours, titles, modes) and all other control characters are
// dropped; every other character becomes its code page 437 byte, or "?" when it has none, as does
// every byte that is not UTF-8.
class ProgramOutputText {
 public:
  std::string decode(std::string_view bytes);

 private:
  enum class State {
    text,
    utf8,
    escape,
    escape_intermediate,
    control_sequence,
    control_string,
    control_string_escape,
  };
  // Takes one byte, appending what it gives to `out`; false when the byte ended a sequence
  // without belonging to it, and is to be taken again.
  bool take(unsigned char byte, std::string& out);
  bool take_text(unsigned char byte, std::string& out);
  bool take_utf8(unsigned char byte, std::string& out);
  void emit_code_point(char32_t code_point, std::string& out);

  State state_ = State::text;
  unsigned char lead_ = 0;
  int position_ = 0;  // of the next byte of a UTF-8 character
  int length_ = 0;    // of the UTF-8 character
  char32_t code_point_ = 0;
  std::size_t string_length_ = 0;  // bytes of the control string so far
};

}  // namespace platform
