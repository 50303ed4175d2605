// QUILMAC as a user meets it: the real binary in a real terminal (tmux).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/temporary_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

using testing_support::contains;
using testing_support::TmuxPane;
using Rows = std::vector<std::string>;

// Every test here gets its own temporary folder: the test writes the input files into it, starts
// the binary in a pane that works there, and reads the results back. Each key that opens a
// question is followed by a wait for that question, so an answer is not typed before the program
// is ready for it.
class QuilmacInTmux : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so the bodies may start a pane without
  // asking again.
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Binary mode keeps each CR LF as written. The unnamed stream closes at the end of the
  // statement, so the bytes are in the file before a pane is started on it.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string, so a test that must tell missing from
  // empty has to ask the file system.
  std::string read(const std::string& name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // Must stay above folder_, which is initialised from it: members are initialised in the order
  // they are declared.
  testing_support::TemporaryFolder temporary_{"quilmac-e2e"};
  std::string folder_ = temporary_.path();
};

// Four lines of text and the closing ENDMACROS line, which the tests expect in the file but not on
// the screen.
const std::string keys_src =
    "ON f1 [ ]\r\nPRESS H E L L O\r\nRELEASE H E L L O\r\nDONE\r\nENDMACROS\r\n";

TEST_F(QuilmacInTmux, ShowsTheFileInTheFrameWithThePanelAndLeavesOnF6AndY) {
  write("keys.src", keys_src);
  TmuxPane pane({QUILMAC_PATH, "keys.src"}, folder_);

  const auto rows = pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });
  // An assertion rather than an expectation, because rows up to index 23 are read below and a
  // shorter capture would be indexed past its end.
  ASSERT_GE(rows.size(), 24u);
  EXPECT_EQ(rows[0].find("┌▒░░"), 0u) << rows[0];
  EXPECT_NE(rows[0].find("File Name: KEYS.SRC"), std::string::npos) << rows[0];
  EXPECT_EQ(rows[1].rfind("│ON f1 [ ]", 0), 0u) << rows[1];
  EXPECT_NE(rows[1].find("↑"), std::string::npos);
  // The bottom border holds the cursor's line and column, both counted from 1. With borders in
  // rows 0 and 9, the text window is eight lines high.
  EXPECT_EQ(rows[9].rfind("└   1:  1←", 0), 0u) << rows[9];
  EXPECT_NE(rows[9].find("→↕"), std::string::npos);
  EXPECT_FALSE(contains(rows, "ENDMACROS"));
  // The key bar is exactly 80 characters long, so it fills an 80-column row, and the whole row is
  // compared.
  EXPECT_EQ(rows[23],
            "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save");

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
  EXPECT_EQ(read("keys.src"), keys_src) << "leaving without saving must not touch the file";
}

TEST_F(QuilmacInTmux, TypedTextAppearsAndTheColourSetComesFromTheSettingsFile) {
  // Written before the program starts, so that it finds the settings there. The 1 in the first
  // line stands for colour; F2SwitchesToMonochromeAndBack sees it change to 0 for monochrome.
  write("colrstat.mnu", " 1 \r\n8  \r\n0 \r\n6  \r\n56 \r\n");
  TmuxPane pane({QUILMAC_PATH}, folder_);
  pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });

  // The true goes with text to be typed character by character; without it the strings are key
  // names such as F6 or Enter.
  pane.send_keys({"ON f2 [ ]"}, true);
  // Waits for the text and the cursor position together, so that the last character has been taken
  // in: nine characters typed from column 1 leave the cursor in column 10. The size is tested
  // first because an early capture may have too few rows.
  auto rows = pane.wait_for([](const Rows& r) {
    return r.size() > 9 && r[1].rfind("│ON f2 [ ]", 0) == 0 && r[9].rfind("└   1: 10", 0) == 0;
  });
  EXPECT_EQ(rows[1].rfind("│ON f2 [ ]", 0), 0u) << rows[1];
  EXPECT_EQ(rows[9].rfind("└   1: 10", 0), 0u) << rows[9];

  // Bright white on blue in the text window: SGR with a blue background (ANSI 44 or the VGA
  // RGB 0;0;170).
  rows = pane.capture(true);
  // "44m" matches where 44 ends the colour sequence and ";44" where it follows another parameter.
  // The rows are searched as a whole, not only the text window.
  const bool blue = contains(rows, "44m") || contains(rows, ";44") || contains(rows, "0;0;170");
  EXPECT_TRUE(blue) << rows[1];

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

// Ctrl-Z is a key in raw mode: it undoes the typing, and the editor keeps running; Ctrl-R
// brings the typing back.
TEST_F(QuilmacInTmux, CtrlZUndoesTheTypingAndCtrlRRedoesIt) {
  write("keys.src", keys_src);
  TmuxPane pane({QUILMAC_PATH, "keys.src"}, folder_);
  pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });

  pane.send_keys({"typed "}, true);
  // Typeover replaces the first six characters of the line, "ON f1 ", with the six of "typed ",
  // and the rest stays: "ON f1 [ ]" becomes "typed [ ]".
  pane.wait_for([](const Rows& r) { return r.size() > 1 && r[1].rfind("│typed [ ]", 0) == 0; });
  // One Ctrl-Z has to take back all six characters, not just the last one.
  pane.send_keys({"C-z"});
  auto rows =
      pane.wait_for([](const Rows& r) { return r.size() > 1 && r[1].rfind("│ON f1 [ ]", 0) == 0; });
  EXPECT_EQ(rows[1].rfind("│ON f1 [ ]", 0), 0u) << rows[1];
  EXPECT_EQ(pane.pane_format("#{pane_dead}"), "0") << "the editor was not stopped";

  // The redo also needs a program that still reads its keys, which a suspended one would not do.
  pane.send_keys({"C-r"});
  rows =
      pane.wait_for([](const Rows& r) { return r.size() > 1 && r[1].rfind("│typed [ ]", 0) == 0; });
  EXPECT_EQ(rows[1].rfind("│typed [ ]", 0), 0u) << rows[1];

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

// A definition pasted in the default typeover mode goes in as lines: the text below the cursor
// moves down instead of being typed over.
TEST_F(QuilmacInTmux, ABracketedPasteInTypeoverModeKeepsTheLinesBelow) {
  write("keys.src", keys_src);
  TmuxPane pane({QUILMAC_PATH, "keys.src"}, folder_);
  pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });

  pane.paste_bracketed("ON f2 [ ]\nPRESS X\nDONE\n");
  const auto rows =
      pane.wait_for([](const Rows& r) { return r.size() > 9 && r[4].rfind("│ON f1 [ ]", 0) == 0; });
  ASSERT_GT(rows.size(), 9u);
  EXPECT_EQ(rows[1].rfind("│ON f2 [ ]", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2].rfind("│PRESS X ", 0), 0u) << rows[2];
  EXPECT_EQ(rows[3].rfind("│DONE ", 0), 0u) << rows[3];
  EXPECT_EQ(rows[4].rfind("│ON f1 [ ]", 0), 0u) << rows[4];
  EXPECT_EQ(rows[5].rfind("│PRESS H E L L O", 0), 0u) << rows[5];
  EXPECT_EQ(rows[9].rfind("└   4:  1", 0), 0u) << rows[9];

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

// A user's first session: a new definition saved into a new file; Save hands the compile to
// the command interpreter, which runs QUIL.BAT and brings the editor back on the file; then
// Clear, Load of that file, the help and Quit.
TEST_F(QuilmacInTmux, NewSaveClearLoadHelpAndQuit) {
  // What F8 puts into the editor, saved without a key typed into it. The ENDMACROS line is added
  // to the file on saving.
  const std::string saved = "//\r\nON     []\r\nPRESS\r\nRELEASE\r\nDONE\r\nENDMACROS\r\n";
  TmuxPane pane({QUILMAC_PATH}, folder_);
  pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });
  pane.send_keys({"F8"});
  auto rows =
      pane.wait_for([](const Rows& r) { return r.size() > 3 && r[2].rfind("│ON", 0) == 0; });
  EXPECT_EQ(rows[1].rfind("│//", 0), 0u) << rows[1];
  pane.send_keys({"F10"});
  pane.wait_for_text("Enter file name to save");
  // Typed in lower case on purpose: the file is created as NEW.SRC, and the names in QUIL.BAT are
  // in upper case too.
  pane.send_keys({"new.src"}, true);
  pane.send_keys({"Enter"});
  pane.wait_for_text("Press any key to continue . . .");
  // Both files can be read at this point because the batch has already reached its PAUSE, and it
  // runs only after they are written.
  EXPECT_EQ(read("NEW.SRC"), saved);
  EXPECT_EQ(read("QUIL.BAT"),
            " BINDGEN NEW.SRC NEW.DEF\r\n rem '*** Note any errors now, then press ENTER ***\r\n"
            " PAUSE\r\n QUILMAC NEW.SRC\r\n");
  // Answers PAUSE, after which the last line of the batch starts QUILMAC on NEW.SRC again.
  pane.send_keys({"Enter"});
  rows = pane.wait_for([](const Rows& r) { return contains(r, "File Name: NEW.SRC"); });
  EXPECT_EQ(rows[5].rfind("│DONE", 0), 0u) << rows[5];

  // An unsaved change, so that the later Load can be seen to bring back the text of the file and
  // not what was last in the editor.
  pane.send_keys({"abc"}, true);
  pane.wait_for([](const Rows& r) { return r.size() > 1 && r[1].rfind("│abc", 0) == 0; });
  pane.send_keys({"F3"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"Y"});
  // The blanks must stand where "abc" was, and the key bar must be there, before the next function
  // key is sent.
  rows = pane.wait_for([](const Rows& r) {
    return contains(r, "F10-Save") && r.size() > 1 && r[1].rfind("│   ", 0) == 0;
  });
  EXPECT_EQ(rows[1].rfind("│   ", 0), 0u) << rows[1];

  pane.send_keys({"F9"});
  pane.wait_for_text("Enter file name to LOAD");
  pane.send_keys({"new.src"}, true);
  pane.send_keys({"Enter"});
  rows = pane.wait_for([](const Rows& r) { return contains(r, "File Name: NEW.SRC"); });
  EXPECT_EQ(rows[1].rfind("│//", 0), 0u) << rows[1];
  EXPECT_EQ(rows[5].rfind("│DONE", 0), 0u) << rows[5];
  EXPECT_FALSE(contains(rows, "ENDMACROS"));

  pane.send_keys({"F1"});
  rows = pane.wait_for_text("How to use // REMARKS");
  EXPECT_TRUE(contains(rows, "Help")) << rows[10];
  pane.send_keys({"Escape"});
  // A key right behind Esc would make Alt of it; let the lone Esc be told first.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  pane.send_keys({"Z"}, true);
  rows = pane.wait_for([](const Rows& r) { return r.size() > 1 && r[1].rfind("│Z/", 0) == 0; });
  EXPECT_EQ(rows[1].rfind("│Z/", 0), 0u) << rows[1];
  EXPECT_TRUE(contains(rows, "How to use // REMARKS")) << "the list stays after Esc";

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
  EXPECT_EQ(read("NEW.SRC"), saved) << "quitting saves nothing";
}

// The README's first command, from the top of the source tree, in a terminal of 25 rows and in
// one of 24 (the size most terminals open at): the file shows, takes an edit, and F6 Y leaves
// it as it was.
TEST(QuilmacSample, OpensFromTheSourceTreeTakesAnEditAndQuits) {
  // This test does not use the fixture, so it has to check for tmux itself.
  if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  const testing_support::TemporaryFolder pane_folder{"quilmac-sample"};
  const std::string sample = std::string(SOURCE_FOLDER) + "/samples/keys.src";
  // Read once before both rounds and compared after them, since the program works on the real
  // sample in the source tree and not on a copy.
  std::ifstream in(sample, std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(in), {}};
  // Each round starts a new pane. The arguments after the sh -c script are numbered from $0, so
  // the source folder is $0 and the binary $1; the quotes keep paths with spaces whole. With exec
  // the editor takes the shell's place, and the exit status read below is its own.
  for (const int terminal_rows : {25, 24}) {
    SCOPED_TRACE(std::to_string(terminal_rows) + " rows");
    // The pane's own folder holds its status; the program runs in the source tree.
    TmuxPane pane(
        {"sh", "-c", "cd \"$0\" && exec \"$1\" samples/keys.src", SOURCE_FOLDER, QUILMAC_PATH},
        pane_folder.path(), {}, terminal_rows);
    auto rows = pane.wait_for([](const Rows& r) { return contains(r, "F10-Save"); });
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(terminal_rows));
    // The path given as samples/keys.src is shown the DOS way, in upper case and with a backslash.
    EXPECT_NE(rows[0].find("File Name: SAMPLES\\KEYS.SRC"), std::string::npos) << rows[0];
    EXPECT_EQ(rows[1].rfind("│// A sample definition file.", 0), 0u) << rows[1];
    // The bar stands in the 24th row at both sizes, so in the terminal of 25 rows it is not in the
    // last one.
    EXPECT_EQ(rows[23],
              "F1-Help F2-Config F3-Clear F4-Print F6-QUIT F7-Search  F8-NEW  F9-Load  F10-Save");
    pane.send_keys({"End", "Enter"});
    pane.send_keys({"ON q [ ]"}, true);
    rows =
        pane.wait_for([](const Rows& r) { return r.size() > 9 && r[9].starts_with("└   2:  9"); });
    EXPECT_EQ(rows[2].rfind("│ON q [ ]", 0), 0u) << rows[2];
    pane.send_keys({"F6"});
    pane.wait_for_text("OKAY TO CLEAR (Y/N)");
    pane.send_keys({"y"});
    EXPECT_EQ(pane.wait_for_exit(), 0);
  }
  std::ifstream after_in(sample, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after_in), {}), before);
}

const std::string two_definitions =
    "// first key\r\nON f1 [ ]\r\nPRESS A\r\nDONE\r\n"
    "// second key\r\nON f2 [ ]\r\nPRESS B\r\nDONE\r\nENDMACROS\r\n";

// Tells whether a row begins with the text. A row the capture does not have gives false, so it can
// be used while the screen is still being drawn.
bool starts(const Rows& rows, std::size_t row, const std::string& text) {
  return rows.size() > row && rows[row].rfind(text, 0) == 0;
}

TEST_F(QuilmacInTmux, ShiftDownCopiesLinesShiftInsPastesThemAndF7FindsADefinition) {
  write("keys.src", two_definitions);
  TmuxPane pane({QUILMAC_PATH, "keys.src"}, folder_);
  pane.wait_for_text("F10-Save");

  // tmux sends Shift with the cursor keys as the xterm modifier parameter (CSI 1;2B, CSI 2;2~).
  pane.send_keys({"S-Down", "S-Down", "Down", "S-IC"});
  auto rows = pane.wait_for([](const Rows& r) { return starts(r, 4, "│// first key"); });
  EXPECT_TRUE(starts(rows, 1, "│// first key")) << rows[1];
  EXPECT_TRUE(starts(rows, 2, "│ON f1 [ ]")) << rows[2];
  EXPECT_TRUE(starts(rows, 3, "│PRESS A")) << rows[3];
  EXPECT_TRUE(starts(rows, 4, "│// first key")) << rows[4];
  EXPECT_TRUE(starts(rows, 5, "│ON f1 [ ]")) << rows[5];
  EXPECT_TRUE(starts(rows, 6, "│DONE")) << rows[6];

  pane.send_keys({"F7"});
  pane.wait_for_text("Enter the key switch to search based on Table 1");
  // End goes first so that the space and f2 land after anything the field already holds.
  pane.send_keys({"End"});
  pane.send_keys({" f2"}, true);
  pane.send_keys({"Enter"});
  // The search stops at the remark above the definition, not at its ON line, and the window
  // scrolls until that remark is in the top row.
  rows = pane.wait_for([](const Rows& r) { return starts(r, 1, "│// second key"); });
  EXPECT_TRUE(starts(rows, 1, "│// second key")) << rows[1];
  EXPECT_TRUE(starts(rows, 2, "│ON f2 [ ]")) << rows[2];
  EXPECT_TRUE(starts(rows, 9, "└   7:  1")) << rows[9];

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

TEST_F(QuilmacInTmux, F2SwitchesToMonochromeAndBack) {
  write("colrstat.mnu", " 1 \r\n8  \r\n0 \r\n6  \r\n56 \r\n");
  TmuxPane pane({QUILMAC_PATH}, folder_);
  pane.wait_for_text("F10-Save");
  // The same test for blue as in the typing test. It can find something only in rows captured with
  // their colour sequences.
  const auto blue = [](const Rows& r) {
    return contains(r, "44m") || contains(r, ";44") || contains(r, "0;0;170");
  };

  pane.send_keys({"F2"});
  pane.wait_for_text("<C>olor     <M>onochrome");
  pane.send_keys({"m", "Enter"});
  // The last argument asks for rows with their colour sequences. In plain rows blue would be false
  // from the start, and the wait would say nothing about the change.
  auto rows = pane.wait_for([&](const Rows& r) { return contains(r, "F10-Save") && !blue(r); },
                            std::chrono::seconds(15), true);
  EXPECT_FALSE(blue(rows));
  // The first value has gone from 1 to 0 and the others keep their numbers, but they are written
  // back without the blanks that followed them.
  EXPECT_EQ(read("colrstat.mnu"), " 0 \r\n8\r\n0\r\n6\r\n56\r\n");

  pane.send_keys({"F2"});
  pane.wait_for_text("<C>olor     <M>onochrome");
  pane.send_keys({"c", "Enter"});
  // The same wait the other way round, so a screen that stayed monochrome would not pass.
  rows = pane.wait_for([&](const Rows& r) { return contains(r, "F10-Save") && blue(r); },
                       std::chrono::seconds(15), true);
  EXPECT_TRUE(blue(rows));
  EXPECT_EQ(read("colrstat.mnu"), " 1 \r\n8\r\n0\r\n6\r\n56\r\n");

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

TEST_F(QuilmacInTmux, F4PrintsToTheFileNamedByKeysuitePrinter) {
  write("keys.src", keys_src);
  // The folder is known only at run time, so the path of the printout is put together here and
  // given to the program in its environment.
  const std::string printout = folder_ + "/printout.txt";
  TmuxPane pane({QUILMAC_PATH, "keys.src"}, folder_, {"KEYSUITE_PRINTER=" + printout});
  pane.wait_for_text("F10-Save");

  pane.send_keys({"F4"});
  pane.wait_for_text("Enter left printer margin");
  // Alt-C comes before each number so that the field holds only what is typed next, not a mix with
  // the value offered.
  pane.send_keys({"M-c"});
  // The left margin. It comes back as two blanks before each printed line and as the second line
  // of the settings file.
  pane.send_keys({"2"}, true);
  pane.send_keys({"Enter", "M-c"});
  pane.send_keys({"1"}, true);
  // The second Enter is sent with nothing typed before it, so the value on offer is kept.
  pane.send_keys({"Enter", "Enter"});
  // The test has not written colrstat.mnu, so its appearance shows that the program has stored the
  // answers; the key bar alone would not tell that.
  pane.wait_for([&](const Rows& r) {
    return contains(r, "F10-Save") && std::filesystem::exists(folder_ + "/colrstat.mnu");
  });
  // The lines as loaded end with the line-end mark, which goes to the printer as it is.
  EXPECT_EQ(read("printout.txt"),
            "\r\n  ON f1 [ ]\xFF\r\n  PRESS H E L L O\xFF\r\n  RELEASE H E L L O\xFF\r\n"
            "  DONE\xFF\r\n\f\r\n");
  // With no settings file to start from, the first value is 0 for monochrome. The typed 2 and 1
  // are in the second and fourth lines, and the 56 was never typed by the test.
  EXPECT_EQ(read("colrstat.mnu"), " 0 \r\n2  \r\n0\r\n1  \r\n56 \r\n");

  pane.send_keys({"F6"});
  pane.wait_for_text("OKAY TO CLEAR (Y/N)");
  pane.send_keys({"y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

TEST(QuilmacWithoutTerminal, RefusesWithAClearMessage) {
  // None of the three streams is a terminal. The order matters: 2>&1 copies wherever standard
  // output points at that moment, so it has to follow >/dev/null.
  const std::string command = std::string(QUILMAC_PATH) + " keys.src </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // system returns a wait status, from which an exit code can be taken only if the command ended
  // by exiting.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
}

// F10 with no stand-in anywhere: QUIL.BAT's BINDGEN runs the suite's own compiler, whose
// messages stand above PAUSE; a file with a mistake leaves no compiled file.
TEST_F(QuilmacInTmux, SaveCompilesWithTheSuitesOwnCompiler) {
  // The short PATH keeps out a bindgen that stands elsewhere on the PATH of whoever runs the
  // tests.
  const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "KEYSUITE_BINDGEN"};
  // Joins the rows without line breaks, so that a message wrapped at the edge of the screen is
  // still found in one piece.
  const auto text_of = [](const Rows& rows) {
    std::string text;
    for (const auto& row : rows) text += row;
    return text;
  };
  TmuxPane pane({QUILMAC_PATH}, folder_, environment);
  pane.wait_for_text("F10-Save");
  // Both rounds run in one pane, so the second also shows that the editor is usable after a
  // compile. The good definition names single keys, while the bad one has the whole word Hello
  // where one key belongs.
  for (const auto& [name, definition] :
       {std::pair{"good", "ON f1 [] PRESS >>shift H <<shift i RELEASE H i DONE"},
        std::pair{"bad", "ON f1 [] PRESS Hello RELEASE Hello DONE"}}) {
    // Clears what the round before left: in the second round the batch has brought the editor back
    // on GOOD.SRC. The question comes in the first round too, when nothing has been typed yet.
    pane.send_keys({"F3"});
    pane.wait_for_text("OKAY TO CLEAR (Y/N)");
    pane.send_keys({"Y"});
    pane.wait_for_text("F10-Save");
    pane.send_keys({definition}, true);
    pane.send_keys({"F10"});
    pane.wait_for_text("Enter file name to save");
    pane.send_keys({std::string(name) + ".src"}, true);
    pane.send_keys({"Enter"});
    // The screen may still show an earlier round's pause: this round's comes after its BINDGEN.
    const std::string command =
        std::string(name) == "good" ? "BINDGEN GOOD.SRC" : "BINDGEN BAD.SRC";
    // Looks for the last place the command stands and accepts only a pause prompt after it.
    const auto paused_after_command = [&](const std::string& text) {
      const auto at = text.rfind(command);
      return at != std::string::npos &&
             text.find("Press any key to continue . . .", at) != std::string::npos;
    };
    auto text =
        text_of(pane.wait_for([&](const Rows& r) { return paused_after_command(text_of(r)); }));
    // Drops everything above this round's command, so the messages checked below cannot come from
    // the round before. If the command never appeared, substr throws and the test fails here.
    text = text.substr(text.rfind(command));
    const std::string compiled = std::string(name) == "good" ? "GOOD.DEF" : "BAD.DEF";
    if (std::string(name) == "good") {
      EXPECT_NE(text.find("GOOD.DEF written: 1 definition"), std::string::npos) << text;
      // A missing file reads as empty and so fails this comparison as well.
      EXPECT_EQ(read(compiled).substr(0, 5), "KSDEF");
    } else {
      EXPECT_NE(text.find("error: expected one character"), std::string::npos) << text;
      EXPECT_NE(text.find("not written"), std::string::npos) << text;
      EXPECT_NE(text.find("BINDGEN ended with exit status 1"), std::string::npos) << text;
      // Asks the file system, because read gives an empty string both for a missing file and for
      // an empty one.
      EXPECT_FALSE(std::filesystem::exists(folder_ + "/" + compiled));
    }
    // The editor has to come back after the failed compile too, since the batch goes on to its
    // last line either way.
    pane.send_keys({"Enter"});
    pane.wait_for_text("F10-Save");
  }
  pane.send_keys({"F6"});
  pane.wait_for_text("(Y/N)");
  pane.send_keys({"Y"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

}  // namespace
