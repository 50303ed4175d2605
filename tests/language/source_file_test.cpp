/*
 * Puts bytes on a disk in memory, reads them as a list of lines, writes such lists back and
 * compares the bytes. Reading takes a final ENDMACROS line off the list and notes it in
 * `terminated`; writing puts one back unless the list already ends with one, which is why a
 * well-formed file comes back byte for byte. The fixture's disk is the only state its tests share
 * with its helpers, and each test gets a new one. Further tests cover the limit on kept lines and
 * the status given for each disk fault.
 */
#include "language/source_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/line_form.h"
#include "tests/support/memory_disk.h"

namespace {

using platform::DiskStatus;
using testing::ElementsAre;
using Lines = std::vector<std::string>;

// More lines than any file here holds.
constexpr std::size_t keep_all = 1500;

class SourceFileTest : public testing::Test {
 protected:
  // Each call writes KEYS.SRC anew, so a test can load several contents in turn. The limit is far
  // above the line counts used here, so nothing is left out.
  language::SourceFile load(const std::string& bytes) {
    disk.put("KEYS.SRC", bytes);
    return language::read_source(disk, "KEYS.SRC", keep_all);
  }
  // An ASSERT cannot be used in a function that returns a value, so a failed write is noted and
  // the test goes on. The placeholder text then makes the comparison in the caller fail with a
  // readable message, where an empty string could pass for an empty file.
  std::string save(const Lines& lines) {
    EXPECT_EQ(language::write_source(disk, "OUT.SRC", lines), DiskStatus::ok);
    return disk.contents("OUT.SRC").value_or("<not written>");
  }
  // What the wizard does with a file: load, collapse every line, save.
  std::string wizard_round_trip(const std::string& bytes) {
    auto file = load(bytes);
    for (auto& line : file.lines) line = language::collapse_blanks(line);
    return save(file.lines);
  }

  testing_support::MemoryDisk disk;
};

// A file as the editor writes it: free layout, remarks, code page 437 bytes.
const std::string editor_file =
    "// Office keys \x87\xB1\r\n"
    "ON f1 [Shift::Ctrl User Alt]\r\n"
    "// remark between ON and PRESS\r\n"
    "PRESS >>shift H <<shift E L L O\r\n"
    "RELEASE H E L L O\r\n"
    "DONE\r\n"
    "\r\n"
    "ON g []  PRESS  q  RELEASE q DONE\r\n"
    "   \r\n"
    "ENDMACROS\r\n";

// A file as the wizard writes it: four-line layout, single blanks, empty macros.
const std::string wizard_file =
    "ON f1 [ ]\r\n"
    "PRESS numlock\r\n"
    "RELEASE numlock\r\n"
    "DONE\r\n"
    "ON g [::Shift User Ctrl Alt]\r\n"
    "PRESS \r\n"
    "RELEASE \r\n"
    "DONE\r\n"
    "ON b [Numlock]\r\n"
    "PRESS >> numlock 7k << numlock\r\n"
    "RELEASE numlock 7k numlock\r\n"
    "DONE\r\n"
    "ENDMACROS\r\n";

TEST_F(SourceFileTest, FilesOfEitherProgramRoundTripByteExact) {
  // The last element has to be a std::string and not a bare literal, or the braced list would have
  // no single element type to deduce.
  for (const auto& bytes : {editor_file, wizard_file, std::string("ENDMACROS\r\n")}) {
    const auto file = load(bytes);
    EXPECT_TRUE(file.terminated);
    // The file that holds nothing but ENDMACROS gives an empty list, and back() on that is
    // undefined.
    if (!file.lines.empty()) {
      EXPECT_FALSE(language::is_terminator(file.lines.back()));
    }
    EXPECT_EQ(save(file.lines), bytes);
  }
  // This file has single blanks throughout, so collapsing its lines must change nothing, not even
  // the one blank after an empty PRESS or RELEASE.
  EXPECT_EQ(wizard_round_trip(wizard_file), wizard_file);
}

TEST_F(SourceFileTest, LoadKeepsEveryLineButTheTerminator) {
  const auto file = load(wizard_file);
  EXPECT_EQ(file.status, DiskStatus::ok);
  // Thirteen lines in the file less the terminator. This is an ASSERT because the indexes below
  // would run past the end of a shorter list.
  ASSERT_EQ(file.lines.size(), 12u);
  // The blank at the end of the line is part of it and must survive the read.
  EXPECT_EQ(file.lines[5], "PRESS ");
  EXPECT_EQ(file.lines[6], "RELEASE ");
  EXPECT_EQ(file.lines[11], "DONE");
}

TEST_F(SourceFileTest, WizardRoundTripChangesOnlyRunsOfBlanks) {
  // Two lines differ from the editor's file: the one that holds a whole definition loses its
  // double blanks, and the line of three blanks keeps one, so it does not become empty.
  const std::string collapsed =
      "// Office keys \x87\xB1\r\n"
      "ON f1 [Shift::Ctrl User Alt]\r\n"
      "// remark between ON and PRESS\r\n"
      "PRESS >>shift H <<shift E L L O\r\n"
      "RELEASE H E L L O\r\n"
      "DONE\r\n"
      "\r\n"
      "ON g [] PRESS q RELEASE q DONE\r\n"
      " \r\n"
      "ENDMACROS\r\n";
  EXPECT_EQ(wizard_round_trip(editor_file), collapsed);
  // A second pass finds no runs left, so the result is stable however often the wizard saves it.
  EXPECT_EQ(wizard_round_trip(collapsed), collapsed);
}

TEST_F(SourceFileTest, LineEndsOfAnyKindAreReadAndWrittenAsCrLf) {
  // The empty line puts two line ends next to each other. With CR LF they must give one empty line
  // and not three, and with a lone CR or LF they must not merge into one.
  const Lines expected{"ON a []", "PRESS A", "", "RELEASE A", "DONE"};
  for (const std::string end : {"\r\n", "\r", "\n"}) {
    std::string bytes;
    for (const auto& line : expected) bytes += line + end;
    bytes += "ENDMACROS" + end;
    const auto file = load(bytes);
    EXPECT_TRUE(file.terminated);
    EXPECT_EQ(file.lines, expected);
    EXPECT_EQ(save(file.lines), "ON a []\r\nPRESS A\r\n\r\nRELEASE A\r\nDONE\r\nENDMACROS\r\n");
  }
}

TEST_F(SourceFileTest, TerminatorWithoutLineEndAtTheEndOfTheFile) {
  const auto file = load("DONE\r\nENDMACROS");
  EXPECT_TRUE(file.terminated);
  EXPECT_THAT(file.lines, ElementsAre("DONE"));
}

// The CR LF after DONE ends that line and does not begin an empty fifth one. Saving adds the
// missing terminator, so such a file does not come back as it was.
TEST_F(SourceFileTest, FileWithoutTerminatorKeepsItsLastLine) {
  const auto file = load("ON a []\r\nPRESS A\r\nRELEASE A\r\nDONE\r\n");
  EXPECT_FALSE(file.terminated);
  EXPECT_THAT(file.lines, ElementsAre("ON a []", "PRESS A", "RELEASE A", "DONE"));
  EXPECT_EQ(save(file.lines), "ON a []\r\nPRESS A\r\nRELEASE A\r\nDONE\r\nENDMACROS\r\n");
}

TEST_F(SourceFileTest, OnlyTheLastLineCountsAsTheTerminator) {
  const auto file = load("A\r\nENDMACROS\r\nB\r\n");
  EXPECT_FALSE(file.terminated);
  EXPECT_THAT(file.lines, ElementsAre("A", "ENDMACROS", "B"));

  const auto ended = load("A\r\nENDMACROS\r\nB\r\nENDMACROS\r\n");
  EXPECT_TRUE(ended.terminated);
  EXPECT_THAT(ended.lines, ElementsAre("A", "ENDMACROS", "B"));
}

// One file and the outcome of reading it with a limit of `keep` lines. `left_out` counts the lines
// past the limit, without a terminator that ends the file.
struct LimitCase {
  const char* label;
  Lines file;
  std::size_t keep;
  Lines lines;
  std::size_t left_out;
  bool terminated;
};

// With a limit the terminator rule still looks at the file's own last line, kept or not.
TEST_F(SourceFileTest, ALimitKeepsTheFirstLinesAndCountsTheRestWithoutTheTerminator) {
  // In over_with_terminator five lines meet a limit of two: A and B are kept, C and D are counted,
  // and ENDMACROS is neither. In terminator_not_last the ENDMACROS line is followed by C, so it is
  // an ordinary line and both count as left out.
  const LimitCase cases[] = {
      {"fits", {"A", "B", "ENDMACROS"}, 2, {"A", "B"}, 0, true},
      {"fits_without_terminator", {"A", "B"}, 2, {"A", "B"}, 0, false},
      {"one_over", {"A", "B", "C"}, 2, {"A", "B"}, 1, false},
      {"over_with_terminator", {"A", "B", "C", "D", "ENDMACROS"}, 2, {"A", "B"}, 2, true},
      {"over_without_terminator", {"A", "B", "C", "D"}, 2, {"A", "B"}, 2, false},
      {"terminator_not_last", {"A", "B", "ENDMACROS", "C"}, 2, {"A", "B"}, 2, false},
      {"terminator_kept_not_last", {"A", "ENDMACROS", "C"}, 2, {"A", "ENDMACROS"}, 1, false},
      {"nothing_kept", {"A", "endmacros "}, 0, {}, 1, true},
      {"terminator_alone", {"ENDMACROS"}, 0, {}, 0, true},
  };
  for (const auto& c : cases) {
    std::string bytes;
    for (const auto& line : c.file) bytes += line + "\r\n";
    disk.put("KEYS.SRC", bytes);
    const auto file = language::read_source(disk, "KEYS.SRC", c.keep);
    EXPECT_EQ(file.status, DiskStatus::ok) << c.label;
    EXPECT_EQ(file.lines, c.lines) << c.label;
    EXPECT_EQ(file.lines_left_out, c.left_out) << c.label;
    EXPECT_EQ(file.terminated, c.terminated) << c.label;
  }
}

// The terminator is dropped on reading and written afresh, so its own spelling and blanks are lost
// on a save.
TEST_F(SourceFileTest, TerminatorInLowerCaseWithBlanks) {
  const auto file = load("DONE\r\n  endmacros  \r\n");
  EXPECT_TRUE(file.terminated);
  EXPECT_THAT(file.lines, ElementsAre("DONE"));
  EXPECT_EQ(save(file.lines), "DONE\r\nENDMACROS\r\n");
}

TEST_F(SourceFileTest, SaveAddsNoSecondTerminator) {
  // A last line that already counts as the terminator is written as it stands, blanks and lower
  // case included.
  EXPECT_EQ(save({"DONE", "  endmacros  "}), "DONE\r\n  endmacros  \r\n");
  EXPECT_EQ(save({"DONE", "ENDMACROS"}), "DONE\r\nENDMACROS\r\n");
  // A terminator that is not the last line does not count.
  EXPECT_EQ(save({"ENDMACROS", ""}), "ENDMACROS\r\n\r\nENDMACROS\r\n");
}

TEST_F(SourceFileTest, EmptyFileAndEmptyList) {
  const auto file = load("");
  EXPECT_EQ(file.status, DiskStatus::ok);
  EXPECT_FALSE(file.terminated);
  EXPECT_TRUE(file.lines.empty());
  EXPECT_EQ(save({}), "ENDMACROS\r\n");
}

// Each fault gives its own status and, where the lines are checked, an empty list, so a caller has
// to look at the status to tell a fault from an empty file.
TEST_F(SourceFileTest, ReadFaultsAreReported) {
  const auto missing = language::read_source(disk, "NONE.SRC", keep_all);
  EXPECT_EQ(missing.status, DiskStatus::not_found);
  EXPECT_TRUE(missing.lines.empty());
  EXPECT_FALSE(missing.terminated);

  EXPECT_EQ(language::read_source(disk, "A:KEYS.SRC", keep_all).status, DiskStatus::not_ready);

  disk.put("KEYS.SRC", wizard_file);
  disk.set_read_fault(true);
  const auto faulty = language::read_source(disk, "KEYS.SRC", keep_all);
  EXPECT_EQ(faulty.status, DiskStatus::io_error);
  EXPECT_TRUE(faulty.lines.empty());
}

TEST_F(SourceFileTest, WriteFaultsAreReportedAndLeaveTheOldFile) {
  // Pairs the disk's switch for a fault, held as a pointer to member function, with the status
  // that the write must then return.
  const struct {
    void (testing_support::MemoryDisk::*fault)(bool);
    DiskStatus status;
  } faults[] = {{&testing_support::MemoryDisk::set_full, DiskStatus::disk_full},
                {&testing_support::MemoryDisk::set_read_only, DiskStatus::write_protected}};
  for (const auto& f : faults) {
    // A new disk for each pass keeps the first fault from staying on during the second.
    testing_support::MemoryDisk faulty;
    faulty.put("KEYS.SRC", wizard_file);
    (faulty.*f.fault)(true);
    EXPECT_EQ(language::write_source(faulty, "KEYS.SRC", Lines{"DONE"}), f.status);
    // The old contents must still be there whole, so a failed save costs the user nothing that was
    // on the disk.
    EXPECT_EQ(faulty.contents("KEYS.SRC"), wizard_file);
  }
  EXPECT_EQ(language::write_source(disk, "B:KEYS.SRC", Lines{"DONE"}), DiskStatus::not_ready);
}

}  // namespace
