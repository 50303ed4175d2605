#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "engine/event.h"

// Recordings of input events, in the two forms the engine reads and writes: the text of an
// evemu recording, and raw struct input_event records as a device node gives them.
namespace engine {

enum class RecordingFormat {
  // Lines "E: SEC.USEC TYPE CODE VALUE": type and code in hexadecimal, the value in decimal,
  // as evemu-record writes them. The device description lines (N:, I:, P:, B:, A:, ...),
  // blank lines and "#" remarks carry no events.
  evemu_text,
  // The host's struct input_event, one after another.
  raw,
};

// The size of one raw record.
std::size_t raw_record_size();

// The longest line write_evemu_line writes, its line end included.
inline constexpr std::size_t evemu_line_capacity = 64;

// Writes the evemu line of one event, "\n" at its end, into `line`; gives its length.
std::size_t write_evemu_line(const Event& event, std::span<char, evemu_line_capacity> line);
void write_raw_record(const Event& event, std::span<char> record);
Event read_raw_record(std::span<const char> record);

// Reads a recording in pieces as they arrive (a pipe gives them in any sizes) and hands each
// event to a callback. Lines and records may be cut anywhere between two pieces. A text line
// longer than the longest a recording holds, or one that is neither an event nor a line of
// the device description, stops the reading with a message that names its line.
class RecordingReader {
 public:
  using Handler = void (*)(void* context, const Event& event);

  RecordingReader(RecordingFormat format, Handler handler, void* context);

  // False once the recording was found damaged: error() says where and why.
  bool feed(std::string_view bytes);
  // At the end of the input: false when a raw record or text line was left cut short.
  bool finish();
  const std::string& error() const { return error_; }

  // The form a recording is in, from its first bytes: text when they are printable.
  static RecordingFormat guess_format(std::string_view first_bytes);

 private:
  bool take_line(std::string_view line);
  bool fail(std::string message);

  RecordingFormat format_;
  Handler handler_;
  void* context_;
  std::string pending_;
  long line_number_ = 0;
  std::string error_;
};

}  // namespace engine
