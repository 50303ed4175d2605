#include "platform/program_output_text.h"

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char del = 0x7F;
constexpr char unknown = '?';
// A control string that runs on longer than this was not one: the text after it is shown.
constexpr std::size_t longest_control_string = 4096;

// The controls the teletype output acts on; any other byte below 32 is shown as its picture.
bool teletype_control(unsigned char byte) {
  return byte == '\a' || byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Introducers of the strings that run to BEL or ST: DCS, SOS, OSC, PM and APC.
bool string_introducer(unsigned char byte) {
  return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

bool intermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}

bool final_byte(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x7E;
}

}  // namespace

std::string ProgramOutputText::decode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (!take(byte, out)) take(byte, out);
  }
  return out;
}

bool ProgramOutputText::take(unsigned char byte, std::string& out) {
  switch (state_) {
    case State::text:
      return take_text(byte, out);
    case State::utf8:
      return take_utf8(byte, out);
    case State::escape:
      if (byte == '[') {
        state_ = State::control_sequence;
      } else if (string_introducer(byte)) {
        state_ = State::control_string;
        string_length_ = 0;
      } else if (intermediate(byte)) {
        state_ = State::escape_intermediate;
      } else if (final_byte(byte)) {
        state_ = State::text;
      } else if (byte != esc) {
        state_ = State::text;
        return false;
      }
      return true;
    case State::escape_intermediate:
      if (intermediate(byte)) return true;
      state_ = State::text;
      return final_byte(byte);
    case State::control_sequence:
      if (byte >= 0x20 && byte <= 0x3F) return true;
      state_ = byte == esc ? State::escape : State::text;
      return byte == esc || (byte >= 0x40 && byte <= 0x7E);
    case State::control_string:
      if (byte == '\a') {
        state_ = State::text;
      } else if (byte == esc) {
        state_ = State::control_string_escape;
      } else if (++string_length_ > longest_control_string) {
        state_ = State::text;
        return false;
      }
      return true;
    case State::control_string_escape:
      if (byte == '\\') {
        state_ = State::text;
        return true;
      }
      state_ = State::escape;
      return false;
  }
  return true;
}

bool ProgramOutputText::take_text(unsigned char byte, std::string& out) {
  if (byte == esc) {
    state_ = State::escape;
  } else if (byte == '\n') {
    out += "\r\n";  // a new line, as a terminal's output makes of it
  } else if (teletype_control(byte) || (byte >= 0x20 && byte < del)) {
    out += static_cast<char>(byte);
  } else if (byte < 0x80) {
    // another control character, or DEL: nothing to show
  } else if (const int length = utf8_sequence_length(byte); length > 0) {
    state_ = State::utf8;
    lead_ = byte;
    length_ = length;
    position_ = 1;
    code_point_ = byte & (0xFF >> (length + 1));
  } else {
    out += unknown;
  }
  return true;
}

bool ProgramOutputText::take_utf8(unsigned char byte, std::string& out) {
  if (!valid_utf8_continuation(lead_, static_cast<std::size_t>(position_), byte)) {
    out += unknown;
    state_ = State::text;
    return false;
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (++position_ < length_) return true;
  state_ = State::text;
  emit_code_point(code_point_, out);
  return true;
}

void ProgramOutputText::emit_code_point(char32_t code_point, std::string& out) {
  if (code_point == 0x9B) {  // CSI in its 8-bit form
    state_ = State::control_sequence;
    return;
  }
  if (code_point >= 0x80 && code_point <= 0x9F) {
    if (code_point == 0x90 || code_point == 0x98 || code_point >= 0x9D) {
      state_ = State::control_string;
      string_length_ = 0;
    }
    return;
  }
  const auto character = cp437_of(code_point);
  // A picture that stands for a control the teletype acts on would act instead of showing.
  out += character && !teletype_control(*character) ? static_cast<char>(*character) : unknown;
}

}  // namespace platform
