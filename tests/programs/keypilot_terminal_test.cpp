// KEYPILOT as a user meets it: the real binary in a real terminal (tmux).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

using testing_support::contains;
using testing_support::TmuxPane;
using Rows = std::vector<std::string>;

const std::string menu_text =
    "<1>Program Key     <2>Load file     <3>Save file     <4>Clear      <6>Quit";

class KeypilotInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxPane::available()) GTEST_SKIP() << "tmux is not installed";
  }

  // Program Key for the key that sends f1, with the Shift condition; returns when the macro is
  // asked for.
  static Rows program_f1_with_shift(TmuxPane& pane) {
    pane.send_keys({"1", "Enter"});
    pane.wait_for_text("Press key to program on Quillborne Keyboard");
    pane.send_keys({"f1"}, true);  // what the programmable key sends, in one go
    pane.wait_for_text("Selection Please");
    pane.send_keys({"2", "Enter"});
    return pane.wait_for_text("Enter new key definition");
  }

  std::string read(const std::string& name) {
    std::ifstream in(folder_ + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A stand-in BINDGEN in a folder of its own: it records its arguments, one a line, makes the
  // compiled file and runs `bindgen_output`; beside it a stand-in loader R that records its
  // arguments. The environment the program gets: PATH with that folder and the system's, and
  // KEYSUITE_BINDGEN and KEYSUITE_R naming the stand-ins (without BINDGEN, a program that is not
  // there).
  std::vector<std::string> path_with_bindgen(
      bool with_bindgen, const std::string& bindgen_output = "echo BINDGEN done\n") {
    const auto bin = folder_ + "/bin";
    std::filesystem::create_directory(bin);
    if (with_bindgen) {
      const auto script = bin + "/bindgen";
      std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > bindgen.args\n"
                               "echo compiled > \"$2\"\n"
                            << bindgen_output;
      std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    const auto loader = bin + "/r";
    std::ofstream(loader) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > r.args\n";
    std::filesystem::permissions(loader, std::filesystem::perms::owner_all);
    return {"PATH=" + bin + ":/usr/bin:/bin", "KEYSUITE_BINDGEN=" + bin + "/bindgen",
            "KEYSUITE_R=" + loader};
  }

  // Save as MYKEYS; returns the rows once row 24 has its message.
  static Rows save_as_mykeys(TmuxPane& pane, const std::string& message) {
    pane.send_keys({"3", "Enter"});
    pane.wait_for_text("Enter file name to save");
    pane.send_keys({"MYKEYS"}, true);
    pane.send_keys({"Enter"});
    return pane.wait_for_text(message);
  }

  testing_support::TemporaryFolder temporary_{"keypilot-e2e"};
  std::string folder_ = temporary_.path();
};

TEST_F(KeypilotInTmux, ProgramsAKeyFromTheMenuAndShowsItsDefinitionWhenProgrammedAgain) {
  TmuxPane pane({KEYPILOT_PATH}, folder_);
  auto rows = pane.wait_for_text(menu_text);
  ASSERT_GE(rows.size(), 5u);
  EXPECT_NE(rows[0].find("KEYPILOT"), std::string::npos) << rows[0];
  EXPECT_NE(rows[0].find(" - Version 2.4"), std::string::npos) << rows[0];
  EXPECT_TRUE(rows[4].find("modifiers") != std::string::npos) << rows[4];

  rows = program_f1_with_shift(pane);
  EXPECT_NE(rows[2].find("Key being programmed         f1 [Shift::Ctrl User Alt]"),
            std::string::npos)
      << rows[2];

  pane.send_keys({"Hello"}, true);
  rows = pane.wait_for([](const Rows& r) {
    return r.size() > 5 && r[5].starts_with(" >>shift H <<shift E L L O▒");
  });
  EXPECT_TRUE(rows[5].starts_with(" >>shift H <<shift E L L O▒")) << rows[5];
  EXPECT_TRUE(
      contains(rows, "Key Codes    -    Shift:  0    Scan:  24    Ascii:  111     Value: O"));

  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  rows = program_f1_with_shift(pane);
  EXPECT_NE(rows[2].find("Definition already exists"), std::string::npos) << rows[2];
  EXPECT_TRUE(rows[5].starts_with(" >>shift H <<shift E L L O ▒")) << rows[5];

  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"6", "Enter"});
  pane.wait_for_text("Okay to quit without saving file (Y/N)");
  pane.send_keys({"y", "Enter"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

TEST_F(KeypilotInTmux, SaveRunsBindgenOnTheSavedFileAndSaysTheCompiledFileIsReady) {
  TmuxPane pane({KEYPILOT_PATH}, folder_, path_with_bindgen(true));
  pane.wait_for_text(menu_text);
  program_f1_with_shift(pane);
  pane.send_keys({"Hi"}, true);
  pane.wait_for_text(" >>shift H <<shift I▒");
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);

  const auto rows = save_as_mykeys(pane, "The file MYKEYS.DEF is ready - Press Enter");
  EXPECT_EQ(rows[23].find(" The file MYKEYS.DEF is ready - Press Enter"), 14u) << rows[23];
  EXPECT_EQ(read("bindgen.args"), "MYKEYS.SRC\nMYKEYS.DEF\n");
  EXPECT_EQ(read("MYKEYS.SRC"),
            "ON f1 [Shift::Ctrl User Alt]\r\nPRESS >>shift H <<shift I\r\nRELEASE H I\r\nDONE\r\n"
            "ENDMACROS\r\n");
  EXPECT_EQ(read("MYKEYS.DEF"), "compiled\n");

  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"6", "Enter"});  // saved: no question
  EXPECT_EQ(pane.wait_for_exit(), 0);
  // Quit handed "R MYKEYS.DEF" over; the command processor ran the loader on the compiled file.
  EXPECT_EQ(read("r.args"), folder_ + "/MYKEYS.DEF\n");
}

TEST_F(KeypilotInTmux, BindgensLastLinesStayOnTheScreenAboveTheMessage) {
  // Thirty lines on standard output, a coloured UTF-8 error on standard error, and a mode that
  // would turn on mouse reporting if it reached the terminal.
  const std::string output =
      "i=1; while [ $i -le 30 ]; do echo \"line $i\"; i=$((i+1)); done\n"
      "printf '\\033[?1000h\\033[1;31mMYKEYS.SRC:1: \\303\\244rger\\033[0m\\n' >&2\n"
      "exit 2\n";
  TmuxPane pane({KEYPILOT_PATH}, folder_, path_with_bindgen(true, output));
  pane.wait_for_text(menu_text);
  program_f1_with_shift(pane);
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);

  const auto rows =
      save_as_mykeys(pane, "MYKEYS.DEF is not ready: BINDGEN ended with exit status 2");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].substr(0, 7), "line 10") << rows[0];
  EXPECT_EQ(rows[20].substr(0, 7), "line 30") << rows[20];
  EXPECT_EQ(rows[21].substr(0, 22), "MYKEYS.SRC:1: \u00e4rger") << rows[21];
  EXPECT_EQ(rows[22].find_first_not_of(' '), std::string::npos) << rows[22];
  EXPECT_FALSE(contains(rows, "1000h"));
  EXPECT_EQ(pane.pane_format("#{mouse_any_flag}"), "0");

  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"6", "Enter"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

TEST_F(KeypilotInTmux, WithoutBindgenTheCompiledFileIsNotReady) {
  TmuxPane pane({KEYPILOT_PATH}, folder_, path_with_bindgen(false));
  pane.wait_for_text(menu_text);
  program_f1_with_shift(pane);
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);

  const auto rows = save_as_mykeys(pane, "MYKEYS.DEF is not ready: BINDGEN was not found");
  EXPECT_FALSE(contains(rows, "is ready")) << rows[23];
  EXPECT_FALSE(read("MYKEYS.SRC").empty());

  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"6", "Enter"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

// No stand-in anywhere: the suite's own compiler, beside KEYPILOT, runs for BINDGEN, and the
// message says the compiled file is ready only once it is there; a file with a mistake gets
// the compiler's messages on the screen and no compiled file.
TEST_F(KeypilotInTmux, SaveRunsTheSuitesOwnCompilerAndSaysReadyOnlyWhenItWroteTheFile) {
  const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "KEYSUITE_BINDGEN"};
  TmuxPane pane({KEYPILOT_PATH}, folder_, environment);
  pane.wait_for_text(menu_text);
  program_f1_with_shift(pane);
  pane.send_keys({"Hi"}, true);
  pane.wait_for_text(" >>shift H <<shift I▒");
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);

  auto rows = save_as_mykeys(pane, "The file MYKEYS.DEF is ready - Press Enter");
  EXPECT_TRUE(contains(rows, "MYKEYS.DEF written: 1 definition")) << rows[22];
  EXPECT_EQ(read("MYKEYS.DEF").substr(0, 5), "KSDEF");
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);

  std::filesystem::remove(folder_ + "/MYKEYS.DEF");
  std::ofstream(folder_ + "/BROKEN.SRC", std::ios::binary)
      << "ON f1 [Shift::Ctrl User Alt]\r\nPRESS Hello\r\nRELEASE Hello\r\nDONE\r\nENDMACROS\r\n";
  pane.send_keys({"2", "Enter"});
  pane.wait_for_text("Enter file name to LOAD");
  pane.send_keys({"BROKEN"}, true);
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"3", "Enter"});
  pane.wait_for_text("Enter file name to save");
  pane.send_keys({"MYKEYS"}, true);
  pane.send_keys({"Enter"});
  pane.wait_for_text("File Exists, Over write (Y/N)");
  pane.send_keys({"Y", "Enter"});
  rows = pane.wait_for_text("MYKEYS.DEF is not ready: BINDGEN ended with status 1");
  EXPECT_TRUE(contains(rows, "error: expected one character")) << rows[20];
  EXPECT_FALSE(contains(rows, "is ready -"));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/MYKEYS.DEF"));
  pane.send_keys({"Enter"});
  pane.wait_for_text(menu_text);
  pane.send_keys({"6", "Enter"});
  EXPECT_EQ(pane.wait_for_exit(), 0);
}

}  // namespace
