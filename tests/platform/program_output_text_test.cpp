/*
 * Checks the decoder that turns a program's output, UTF-8 with terminal escape sequences, into
 * code page 437 text. One table of cases feeds two tests, one giving the bytes whole and one in
 * two pieces. The decoder object carries unfinished characters and sequences from one decode()
 * call to the next, so each run starts with a new one.
 */
#include "platform/program_output_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::ProgramOutputText;

struct OutputCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* label;
  std::string bytes;
  std::string shown;  // code page 437
};

class ProgramOutputTextTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ProgramOutputTextTest, GivesCodePage437Text) {
  ProgramOutputText text;
  EXPECT_EQ(text.decode(GetParam().bytes), GetParam().shown);
}

// A character or a sequence may be split anywhere between two pieces of output.
TEST_P(ProgramOutputTextTest, GivesTheSameTextWhateverThePieces) {
  const auto& bytes = GetParam().bytes;
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    ProgramOutputText text;
    auto shown = text.decode(bytes.substr(0, cut));
    shown += text.decode(bytes.substr(cut));
    EXPECT_EQ(shown, GetParam().shown) << "cut at " << cut;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ProgramOutputTextTest,
    ::testing::Values(
        OutputCase{"ascii_and_teletype_controls", "a b\r\tc\b\a", "a b\r\tc\b\a"},
        OutputCase{"a_line_feed_starts_a_new_line", "a\nb\r\n", "a\r\nb\r\r\n"},
        OutputCase{"other_controls_dropped",
                   std::string("a\0\x01\x0C\x7F"
                               "b",
                               6),
                   "ab"},
        OutputCase{"utf8_in_code_page_437", "\xC3\xA4\xE2\x94\x80\xE2\x96\x88\xC2\xA0",
                   "\x84\xC4\xDB\xFF"},
        OutputCase{"no_code_page_437_byte", "\xE2\x82\xAC \xE6\x97\xA5", "? ?"},
        OutputCase{"pictures_of_controls_do_not_act", "\xE2\x97\x99\xE2\x80\xA2\xE2\x98\xBA",
                   "??\x01"},
        OutputCase{"not_utf8", "\xFF\xC3(\x80\xE0\x80\xAF",
                   "?"
                   "?(????"},
        OutputCase{"colours_and_modes_dropped", "\x1B[1;31merror\x1B[0m \x1B[?1000h!", "error !"},
        OutputCase{"titles_to_bel_or_st", "\x1B]0;title\a1\x1B]2;t\xC3\xA4\x1B\\2", "12"},
        OutputCase{"other_escapes",
                   "\x1B"
                   "7\x1B(Bx\x1B"
                   "8\x1B\x1B"
                   "c",
                   "x"},
        OutputCase{"c1_controls",
                   "\xC2\x9B"
                   "31mA\xC2\x9D"
                   "0;t\aB\xC2\x85"
                   "C",
                   "ABC"},
        OutputCase{"a_sequence_cut_by_a_control", "\x1B[1\bx", "\bx"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ProgramOutputTextLimits, AControlStringThatNeverEndsGivesWayToTheText) {
  ProgramOutputText text;
  // The unfinished control string swallows 4096 characters, then the decoder gives up on it and
  // shows the other 5904.
  EXPECT_EQ(text.decode("\x1B]" + std::string(10000, 'x')).size(), 10000u - 4096u);
}

}  // namespace
