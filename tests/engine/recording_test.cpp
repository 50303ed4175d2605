// Recordings in evemu's text and as raw records: what is read, what is refused, and that what
// is written reads back the same however the bytes arrive.
#include "engine/recording.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Event;
using engine::RecordingFormat;
using engine::RecordingReader;

// Outcome of one whole reading. Events read before a refusal are kept, and error is empty when ok
// is true.
struct Read {
  std::vector<Event> events;
  bool ok = true;
  std::string error;
};

// The reader hands back the context pointer it was given, so that pointer must be to a vector of
// events, as read passes it.
void collect(void* context, const Event& event) {
  static_cast<std::vector<Event>*>(context)->push_back(event);
}

// Feeds the bytes in pieces of the given size, with 0 meaning all at once. The size is raised
// above the length in that case, since a step of 0 would never advance the loop.
Read read(RecordingFormat format, std::string_view bytes, std::size_t piece = 0) {
  Read result;
  RecordingReader reader(format, collect, &result.events);
  if (piece == 0) piece = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size() && result.ok; at += piece)
    result.ok = reader.feed(bytes.substr(at, piece));
  // Called only if no piece was refused. The end of the input is what settles a last line without
  // its line end or a record cut short.
  if (result.ok) result.ok = reader.finish();
  result.error = reader.error();
  return result;
}

constexpr std::string_view recording =
    "# EVEMU 1.3\n"
    "# Input device name: \"AT Translated Set 2 keyboard\"\n"
    "N: AT Translated Set 2 keyboard\n"
    "I: 0011 0001 0001 ab41\n"
    "P: 00 00 00 00 00 00 00 00\n"
    "B: 00 0b 00 00 00 00 00 00 00\n"
    "\n"
    "################################\n"
    "#      Waiting for events      #\n"
    "################################\n"
    "E: 0.000001 0004 0004 0030\t# EV_MSC / MSC_SCAN             30\n"
    "E: 0.000001 0001 001e 0001\t# EV_KEY / KEY_A                1\n"
    "E: 0.000001 0000 0000 0000\t# ------------ SYN_REPORT (0) ---------- +0ms\r\n"
    "E: 12.5 0001 001e 0002\n"
    "E: 4294967296.999999 0002 0008 -001\n";

TEST(Recording, AnEvemuRecordingGivesItsEventsAndNothingOfItsDescription) {
  // Type and code are hexadecimal but the value is decimal: 001e is 30, KEY_A, while 0030 stays
  // 30. The fraction is filled up to six digits, so 12.5 becomes 12'500'000 microseconds. The last
  // time has seconds beyond 32 bits.
  const std::vector<Event> expected = {{1, EV_MSC, MSC_SCAN, 30},
                                       {1, EV_KEY, KEY_A, 1},
                                       {1, EV_SYN, SYN_REPORT, 0},
                                       {12'500'000, EV_KEY, KEY_A, 2},
                                       {4294967296LL * 1'000'000 + 999'999, EV_REL, REL_WHEEL, -1}};
  // Small pieces split lines and numbers between calls, so the reader has to carry the unfinished
  // part over.
  for (const std::size_t piece : {0, 1, 7, 50}) {
    const auto result = read(RecordingFormat::evemu_text, recording, piece);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.events, expected) << "in pieces of " << piece;
  }
}

TEST(Recording, ADamagedLineIsRefusedWithItsNumberAndWhatWasExpected) {
  // clang-format off
  struct Case { const char* text; const char* error; };
  // The limits lie at the edges: a fraction has one to six digits, 10000 is one more than 16 bits
  // hold, and 99999999999 does not fit a 32-bit value. Line numbers start at 1.
  const Case cases[] = {
      {"E: 0.1 0001 001e 0001\nhello\n",      "line 2: expected an event line \"E: SEC.USEC TYPE CODE VALUE\", found \"hello\""},
      {"E: 1 0001 001e 0001\n",               "line 1: expected the time as SEC.USEC, found \"1\""},
      {"E: 0.1234567 0001 001e 0001\n",       "line 1: expected the time as SEC.USEC, found \"0.1234567\""},
      {"E: -1.0 0001 001e 0001\n",            "line 1: expected the time as SEC.USEC, found \"-1.0\""},
      {"E: 0.1 10000 001e 0001\n",            "line 1: expected the event type in hexadecimal, found \"10000\""},
      {"E: 0.1 0001 zz 0001\n",               "line 1: expected the event code in hexadecimal, found \"zz\""},
      {"E: 0.1 0001 001e\n",                  "line 1: expected the event value in decimal, found \"\""},
      {"E: 0.1 0001 001e 0x1\n",              "line 1: expected the event value in decimal, found \"0x1\""},
      {"E: 0.1 0001 001e 99999999999\n",      "line 1: expected the event value in decimal, found \"99999999999\""},
      {"E: 0.1 0001 001e 1 2\n",              "line 1: expected the end of the line after the value"},
      {"E: 0.1 0001 001e 1",                  ""},  // a last line without its line end is read
  };
  // clang-format on
  for (const auto& c : cases) {
    const auto result = read(RecordingFormat::evemu_text, c.text);
    EXPECT_EQ(result.error, c.error) << c.text;
    EXPECT_EQ(result.ok, std::string_view(c.error).empty()) << c.text;
  }
  // The length limit holds for comment lines too, and applies although no line end ever arrives.
  const auto long_line = read(RecordingFormat::evemu_text, std::string(5000, '#'));
  EXPECT_FALSE(long_line.ok);
  EXPECT_EQ(long_line.error, "line 1: longer than 4096 characters");
}

TEST(Recording, WrittenEventsReadBackTheSameInEitherForm) {
  // Picked for the edges: a fraction that needs leading zeros, the highest 16-bit code, the
  // largest 32-bit value, a negative one, and a time that runs backwards.
  const std::vector<Event> events = {{0, EV_KEY, KEY_A, 1},
                                     {1'000'001, EV_SYN, SYN_REPORT, 0},
                                     {99'000'000'010, EV_KEY, KEY_KPENTER, 2},
                                     {5, EV_REL, REL_X, -123456},
                                     {5, EV_ABS, 0xFFFF, 2147483647}};
  std::string text;
  std::string raw;
  for (const auto& e : events) {
    std::array<char, engine::evemu_line_capacity> line;
    text.append(line.data(), engine::write_evemu_line(e, line));
    std::string record(engine::raw_record_size(), '\0');
    engine::write_raw_record(e, record);
    raw += record;
  }
  EXPECT_EQ(text.substr(0, 27), "E: 0.000000 0001 001e 0001\n");
  EXPECT_NE(text.find("E: 0.000005 0002 0000 -123456\n"), std::string::npos);
  // With records of 24 bytes, 24 feeds exactly one at a time, 25 drifts one byte further into the
  // next each time, and 1 and 5 split them.
  for (const std::size_t piece : {0, 1, 5, 24, 25}) {
    EXPECT_EQ(read(RecordingFormat::evemu_text, text, piece).events, events) << piece;
    EXPECT_EQ(read(RecordingFormat::raw, raw, piece).events, events) << piece;
  }
  // Of the five records, 120 bytes, 117 are left: four whole ones, still delivered, and 21 bytes
  // that finish refuses.
  const auto cut = read(RecordingFormat::raw, raw.substr(0, raw.size() - 3));
  EXPECT_FALSE(cut.ok);
  EXPECT_EQ(cut.events.size(), events.size() - 1);
  EXPECT_EQ(cut.error, "the last record is cut short: 21 of 24 bytes");
  EXPECT_EQ(RecordingReader::guess_format(text), RecordingFormat::evemu_text);
  EXPECT_EQ(RecordingReader::guess_format(raw), RecordingFormat::raw);
}

}  // namespace
