/*
 * Writes input events as evemu text lines or raw input_event records, and reads both back from
 * chunks cut at any point. RecordingReader::feed() hands each complete record or line to the
 * handler and keeps the unfinished tail in pending_ for the next call. finish() must follow the
 * last chunk, to take a text line without a newline or report a record cut short. The first error
 * stays in error_ and stops all further reading.
 */
#include "engine/recording.h"

#include <linux/input.h>

#include <charconv>
#include <cstring>
#include <limits>

namespace engine {

namespace {

// Bounds what pending_ can collect while no newline comes.
constexpr std::size_t longest_text_line = 4096;
constexpr Microseconds microseconds_per_second = 1'000'000;

// The device description lines of an evemu recording: name, id, properties, bits, axes,
// LEDs, switches.
bool is_description_line(std::string_view line) {
  // E is not among the letters, so event lines are not skipped here.
  return line.size() >= 2 && line[1] == ':' &&
         std::string_view("NIPBALS").find(line[0]) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The next blank-separated field of `text`, taken off its front.
std::string_view next_field(std::string_view& text) {
  // A missing field gives an empty view, which parse_number() and parse_time() refuse; take_line()
  // relies on that to report lines that are too short.
  const auto start = text.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    text = {};
    return {};
  }
  text.remove_prefix(start);
  // find_first_of() gives npos for the last field, and the minimum turns that into the rest of the
  // text.
  const auto end = std::min(text.find_first_of(" \t"), text.size());
  const auto field = text.substr(0, end);
  text.remove_prefix(end);
  return field;
}

template <typename Number>
bool parse_number(std::string_view field, Number& number, int base) {
  if (field.empty()) return false;
  // std::from_chars accepts no leading plus sign.
  if (field.front() == '+') field.remove_prefix(1);
  const auto [end, error] =
      std::from_chars(field.data(), field.data() + field.size(), number, base);
  // The whole field must be used up: "12x" is refused, and so is "0x1" in base 16, where reading
  // stops at the x.
  return error == std::errc() && end == field.data() + field.size();
}

// "SEC.USEC", the microseconds in six digits (fewer are read as the digits they are).
bool parse_time(std::string_view field, Microseconds& time) {
  const auto point = field.find('.');
  if (point == std::string_view::npos) return false;
  std::int64_t seconds = 0;
  std::int64_t micro = 0;
  const auto fraction = field.substr(point + 1);
  if (!parse_number(field.substr(0, point), seconds, 10) || fraction.size() > 6 ||
      !parse_number(fraction, micro, 10) || seconds < 0 || micro < 0)
    return false;
  // Scales short fractions up: in "12.5" the 5 becomes 500000, giving 12500000 in all.
  for (auto digits = fraction.size(); digits < 6; ++digits) micro *= 10;
  // The one second kept in reserve leaves room for adding the microseconds without overflow.
  if (seconds > std::numeric_limits<Microseconds>::max() / microseconds_per_second - 1)
    return false;
  time = seconds * microseconds_per_second + micro;
  return true;
}

}  // namespace

std::size_t raw_record_size() {
  return sizeof(input_event);
}

// Gives the length written; no terminating zero is added. put() copies without checking for room,
// so evemu_line_capacity must cover the longest line this format can give.
std::size_t write_evemu_line(const Event& event, std::span<char, evemu_line_capacity> line) {
  // Negative times are written as 0, since parse_time() takes none.
  const auto time = event.time < 0 ? 0 : event.time;
  char* at = line.data();
  char* const end = line.data() + line.size();
  const auto put = [&](std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    at += text.size();
  };
  // Hexadecimal in at least four digits, as evemu writes type and code.
  const auto put_hex = [&](unsigned value) {
    char digits[8];
    const auto [digits_end, error] = std::to_chars(digits, digits + sizeof digits, value, 16);
    for (auto n = digits_end - digits; n < 4; ++n) put("0");
    put({digits, static_cast<std::size_t>(digits_end - digits)});
  };
  put("E: ");
  at = std::to_chars(at, end, time / microseconds_per_second).ptr;
  put(".");
  const auto micro = time % microseconds_per_second;
  // Pads to six digits: 42 gets four zeros and becomes 000042. Stopping at scale 1 leaves the last
  // digit to to_chars, so 0 gives 000000.
  for (auto scale = microseconds_per_second / 10; scale > 1 && micro < scale; scale /= 10) put("0");
  at = std::to_chars(at, end, micro).ptr;
  put(" ");
  put_hex(event.type);
  put(" ");
  put_hex(event.code);
  put(" ");
  // The value in decimal, in at least four places: "0001", "-001".
  char digits[16];
  // Widened before the sign is changed, as the smallest 32-bit value has no positive counterpart
  // in 32 bits.
  const auto magnitude = event.value < 0 ? -static_cast<std::int64_t>(event.value) : event.value;
  const auto digits_end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const auto length = digits_end - digits;
  if (event.value < 0) put("-");
  for (auto n = length + (event.value < 0 ? 1 : 0); n < 4; ++n) put("0");
  put({digits, static_cast<std::size_t>(length)});
  put("\n");
  return static_cast<std::size_t>(at - line.data());
}

// The record must have room for raw_record_size() bytes. The layout is this machine's own
// input_event, so its size and byte order are those of the platform.
void write_raw_record(const Event& event, std::span<char> record) {
  input_event raw{};
  raw.input_event_sec =
      static_cast<decltype(raw.input_event_sec)>(event.time / microseconds_per_second);
  raw.input_event_usec =
      static_cast<decltype(raw.input_event_usec)>(event.time % microseconds_per_second);
  raw.type = event.type;
  raw.code = event.code;
  raw.value = event.value;
  std::memcpy(record.data(), &raw, sizeof raw);
}

Event read_raw_record(std::span<const char> record) {
  input_event raw{};
  // Copied rather than cast, because the bytes may start at any alignment.
  std::memcpy(&raw, record.data(), sizeof raw);
  return {static_cast<Microseconds>(raw.input_event_sec) * microseconds_per_second +
              static_cast<Microseconds>(raw.input_event_usec),
          raw.type, raw.code, raw.value};
}

RecordingReader::RecordingReader(RecordingFormat format, Handler handler, void* context)
    : format_(format), handler_(handler), context_(context) {
  pending_.reserve(format == RecordingFormat::raw ? sizeof(input_event) : longest_text_line);
}

// Looks at no more than 16 bytes; a single one that is neither printable ASCII nor a tab or line
// end decides for raw. Empty input counts as text.
RecordingFormat RecordingReader::guess_format(std::string_view first_bytes) {
  for (const char c : first_bytes.substr(0, 16)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\n' && byte != '\r' && byte != '\t' && (byte < 0x20 || byte > 0x7E))
      return RecordingFormat::raw;
  }
  return RecordingFormat::evemu_text;
}

// Returns false so that callers can return its result directly.
bool RecordingReader::fail(std::string message) {
  error_ = std::move(message);
  return false;
}

bool RecordingReader::feed(std::string_view bytes) {
  if (!error_.empty()) return false;
  if (format_ == RecordingFormat::raw) {
    const auto size = sizeof(input_event);
    // Completes the record begun in an earlier chunk. With 10 of 24 bytes pending, up to 14 are
    // taken; if the chunk has fewer, they are kept and the wait goes on.
    if (!pending_.empty()) {
      const auto wanted = std::min(size - pending_.size(), bytes.size());
      pending_.append(bytes.substr(0, wanted));
      bytes.remove_prefix(wanted);
      if (pending_.size() < size) return true;
      handler_(context_, read_raw_record(pending_));
      pending_.clear();
    }
    while (bytes.size() >= size) {
      handler_(context_, read_raw_record(bytes.substr(0, size)));
      bytes.remove_prefix(size);
    }
    // What is left is shorter than a record, possibly empty.
    pending_.assign(bytes);
    return true;
  }
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    if (end == std::string_view::npos) {
      // The line has not been counted by take_line() yet, hence the + 1 in the message.
      if (pending_.size() + bytes.size() > longest_text_line)
        return fail("line " + std::to_string(line_number_ + 1) + ": longer than " +
                    std::to_string(longest_text_line) + " characters");
      pending_.append(bytes);
      return true;
    }
    bool taken = false;
    // A line that lies whole in the chunk is read in place; only one split between chunks is
    // joined in pending_ first.
    if (pending_.empty()) {
      taken = take_line(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      taken = take_line(pending_);
      pending_.clear();
    }
    if (!taken) return false;
    bytes.remove_prefix(end + 1);
  }
  return true;
}

bool RecordingReader::finish() {
  if (!error_.empty()) return false;
  if (pending_.empty()) return true;
  if (format_ == RecordingFormat::raw)
    return fail("the last record is cut short: " + std::to_string(pending_.size()) + " of " +
                std::to_string(sizeof(input_event)) + " bytes");
  // Moved out so that pending_ is empty afterwards and a second finish() does not read the line
  // again.
  const std::string last = std::move(pending_);
  pending_.clear();
  return take_line(last);
}

bool RecordingReader::take_line(std::string_view line) {
  // Counted before blank, comment and description lines are skipped, so that messages give the
  // line's place in the recording.
  ++line_number_;
  const auto text = trimmed(line);
  if (text.empty() || text.front() == '#' || is_description_line(text)) return true;
  const auto where = "line " + std::to_string(line_number_) + ": ";
  if (!text.starts_with("E:"))
    return fail(where + "expected an event line \"E: SEC.USEC TYPE CODE VALUE\", found \"" +
                std::string(text.substr(0, 40)) + "\"");
  auto rest = text.substr(2);
  const auto comment = rest.find('#');
  if (comment != std::string_view::npos) rest = rest.substr(0, comment);
  Event event;
  unsigned type = 0;
  unsigned code = 0;
  std::int64_t value = 0;
  // Each call takes its field off the front of rest, so these four must stay in the order of the
  // line.
  const auto time_field = next_field(rest);
  const auto type_field = next_field(rest);
  const auto code_field = next_field(rest);
  const auto value_field = next_field(rest);
  if (!parse_time(time_field, event.time))
    return fail(where + "expected the time as SEC.USEC, found \"" + std::string(time_field) + "\"");
  if (!parse_number(type_field, type, 16) || type > 0xFFFF)
    return fail(where + "expected the event type in hexadecimal, found \"" +
                std::string(type_field) + "\"");
  if (!parse_number(code_field, code, 16) || code > 0xFFFF)
    return fail(where + "expected the event code in hexadecimal, found \"" +
                std::string(code_field) + "\"");
  // Read as 64 bits and then checked, so that a value outside 32 bits is refused, not cut.
  if (!parse_number(value_field, value, 10) || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return fail(where + "expected the event value in decimal, found \"" + std::string(value_field) +
                "\"");
  if (!next_field(rest).empty())
    return fail(where + "expected the end of the line after the value");
  event.type = static_cast<std::uint16_t>(type);
  event.code = static_cast<std::uint16_t>(code);
  event.value = static_cast<std::int32_t>(value);
  // Called only once the whole line has been checked, so the handler gets no event from a faulty
  // line.
  handler_(context_, event);
  return true;
}

}  // namespace engine
