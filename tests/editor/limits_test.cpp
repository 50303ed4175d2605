// What a file can bring to the editor: an empty file, lines past the buffer, lines past 255 and
// past the disk's limit, NUL and every other byte of the PC character set, binary data. Each
// loads without harm to the screen, shows what it cut, and saves again without losing more.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

std::string numbered_file(int count) {
  return file_bytes(numbered_lines(count));
}

// Every byte but the line ends and the line-end mark, in one line.
std::string all_other_bytes() {
  std::string line;
  for (int b = 1; b < 255; ++b)
    if (b != '\r' && b != '\n') line.push_back(static_cast<char>(b));
  return line;
}

std::string binary_bytes() {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(64 * 1024, '\0');
  for (auto& b : bytes) b = static_cast<char>(byte(random));
  return bytes;
}

// The frame and the lower panel stand where they belong, whatever the text holds.
void expect_sound_screen(const EditorRun& run) {
  EXPECT_EQ(run.character_at(1, 1), 218);
  EXPECT_EQ(run.character_at(1, 80), 191);
  EXPECT_EQ(run.character_at(10, 1), 192);
  EXPECT_EQ(run.character_at(10, 80), 18);
  for (int row = 2; row <= 9; ++row) {
    EXPECT_EQ(run.character_at(row, 1), 179) << row;
  }
  EXPECT_EQ(run.row(11), std::string(title_line) + std::string(80 - title_line.size(), ' '));
  const auto cursor = run.video().cursor();
  EXPECT_GE(cursor.row, 2);
  EXPECT_LE(cursor.row, 9);
  EXPECT_GE(cursor.column, 2);
  EXPECT_LE(cursor.column, 79);
}

struct LimitCase {
  const char* label;
  std::string file;
  std::string saved;  // what Save writes of it to another file; empty: a second save is checked
  std::string row24;  // how row 24 begins after the load
  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.label; }
};

class FileAtTheLimits : public ::testing::TestWithParam<LimitCase> {
 protected:
  // Starts on KEYS.SRC, goes through the whole text and saves it as OUT.SRC.
  static std::optional<std::string> load_view_and_save(const std::string& file) {
    EditorRun run;
    run.disk().put("KEYS.SRC", file);
    run.type(
        {keys::ctrl_page_down(), keys::end(), keys::page_up(), keys::ctrl_page_up(), keys::home()});
    run.type(keys::f(10)).type(name_entry("out.src"));
    EXPECT_TRUE(run.run("keys.src")) << run.dump();
    EXPECT_EQ(run.outcome(), Outcome::hand_off);
    EXPECT_EQ(run.disk().contents("KEYS.SRC"), file);
    return run.disk().contents("OUT.SRC");
  }
};

TEST_P(FileAtTheLimits, LoadsShowsAndSavesWithoutLosingMoreThanItSays) {
  const auto& c = GetParam();
  EditorRun shown;
  shown.disk().put("KEYS.SRC", c.file);
  shown.run("keys.src");
  expect_sound_screen(shown);
  EXPECT_EQ(shown.row(24).substr(0, c.row24.size()), c.row24) << shown.dump();

  const auto saved = load_view_and_save(c.file);
  ASSERT_TRUE(saved);
  if (!c.saved.empty()) {
    EXPECT_EQ(*saved, c.saved);
  }
  // Whatever a save gave up, saving the saved file again gives up nothing more.
  EXPECT_EQ(load_view_and_save(*saved), *saved);
}

const std::string endmacros = "ENDMACROS\r\n";
const std::string megabyte_line(1000 * 1000, 'm');

INSTANTIATE_TEST_SUITE_P(
    Files, FileAtTheLimits,
    ::testing::Values(
        LimitCase{"empty", "", endmacros, "F1-Help"},
        LimitCase{"only_the_terminator", endmacros, endmacros, "F1-Help"},
        LimitCase{"lf_and_cr_line_ends", "a\n\nb\rc\r\n",
                  file_bytes({"a", "", "b", "c"}) + endmacros, "F1-Help"},
        LimitCase{"2000_lines", numbered_file(2000), numbered_file(2000) + endmacros, "F1-Help"},
        LimitCase{"2001_lines", numbered_file(2001), numbered_file(2000) + endmacros,
                  " 2001 lines in the file: only the first 2000 are loaded."},
        LimitCase{"a_line_of_300", file_bytes({std::string(300, 'w')}),
                  file_bytes({std::string(300, 'w')}) + endmacros, "F1-Help"},
        LimitCase{"a_line_of_a_megabyte", file_bytes({megabyte_line, "DONE"}),
                  file_bytes({std::string(platform::longest_kept_line, 'm'), "DONE"}) + endmacros,
                  " 1 line longer than 65536 characters: only its first 65536 are loaded."},
        LimitCase{"nul_bytes", std::string("a\0b\r\n\0\r\n", 8),
                  std::string("a\0b\r\n\0\r\n", 8) + endmacros, "F1-Help"},
        LimitCase{"every_other_byte", file_bytes({all_other_bytes()}),
                  file_bytes({all_other_bytes()}) + endmacros, "F1-Help"},
        // The line-end mark is the editor's own: the load puts one at the end of each line, and
        // every one before it stands for a blank.
        LimitCase{"the_line_end_mark", file_bytes({"x\xFFy\xFF"}), file_bytes({"x y "}) + endmacros,
                  "F1-Help"},
        LimitCase{"binary", binary_bytes(), "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// A file that vanishes between the read and the look that follows: the buffer stays as it was.
TEST(FileAtTheLimits, AFileThatVanishesWhileItIsLoadedIsNotTaken) {
  EditorRun run;
  run.disk().put("GONE.SRC", file_bytes({"gone"}));
  run.disk().after_read = [&run](std::string_view name) {
    if (testing_support::MemoryDisk::normalise(name) == "C:\\GONE.SRC")
      run.disk().remove("GONE.SRC");
  };
  run.preset_lines({"mine"});
  run.type(keys::f(9)).type(name_entry("gone.src"));
  EXPECT_FALSE(run.run());
  EXPECT_NE(run.dump().find("File does not Exists"), std::string::npos) << run.dump();
  EXPECT_EQ(run.line(1), "mine");
  EXPECT_EQ(run.document().current_file_name, "");
}

}  // namespace
}  // namespace editor::testing
