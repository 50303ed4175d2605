// The round trip on a pseudo-terminal the test plays: Ctrl-C or SIGTERM while BINDGEN runs or
// PAUSE waits ends it with the terminal as it was, and typed-ahead keys are shown, never sent
// to the terminal as control codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/programs/pty_screen.h"
#include "tests/support/pty_expectations.h"
#include "tests/support/pty_program.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::give_back;
using testing_support::PtyProgram;

const std::string attributes_query = "\x1b[c";
const std::string attributes_answer = "\x1b[?62;22c";
const std::string pause_prompt = "Press any key to continue . . .";

class RoundTripOnAPty : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder_ / "bin");
    // BINDGEN that says it runs and then waits for a line from the terminal.
    const auto bindgen = folder_ / "bin/bindgen";
    std::ofstream(bindgen) << "#!/bin/sh\necho BINDGEN running\nread line\necho BINDGEN done\n";
    fs::permissions(bindgen, fs::perms::owner_all);
  }
  void TearDown() override { program_.reset(); }

  void write_batch(const std::string& bytes) {
    std::ofstream(folder_ / "QUIL.BAT", std::ios::binary) << bytes;
  }

  // Starts the program that hands `keys` over (or quits leaving them, with the argument
  // "quit") and answers the terminal query it starts with.
  void start(const std::string& keys, const std::string& how = "hand off") {
    program_.emplace(
        std::vector<std::string>{HANDOFF_PROGRAM_PATH, keys, how}, folder_.string(),
        std::vector<std::string>{"TERM=xterm-256color", "LANG=C.UTF-8",
                                 "PATH=" + (folder_ / "bin").string() + ":/bin",
                                 "KEYSUITE_BINDGEN=" + (folder_ / "bin/bindgen").string()});
    ASSERT_TRUE(program_->wait_for_output(attributes_query)) << program_->output();
    ASSERT_TRUE(program_->type(attributes_answer));
  }

  // The program's exit status once it has ended by itself.
  int exit_status() {
    const auto status = program_->wait_for_exit();
    if (!status) {
      ADD_FAILURE() << "still running\n" << program_->output();
      return -1;
    }
    EXPECT_TRUE(WIFEXITED(*status)) << *status;
    return WEXITSTATUS(*status);
  }

  // The DOS prompt of the folder: C:\TMP\...>
  std::string prompt() const {
    std::string name = "C:" + folder_.string() + ">";
    for (auto& c : name) c = c == '/' ? '\\' : static_cast<char>(std::toupper(c));
    return name;
  }

  testing_support::TemporaryFolder temporary_{"quilmac-round-trip-pty"};
  fs::path folder_ = fs::canonical(temporary_.path());
  std::optional<PtyProgram> program_;
};

TEST_F(RoundTripOnAPty, CtrlCOrSigtermEndsTheRoundTripWithTheTerminalAsItWas) {
  const std::string at_pause = " rem x\r\n PAUSE\r\n QUILMAC A.SRC\r\n";
  const std::string at_bindgen = " BINDGEN A.SRC A.DEF\r\n PAUSE\r\n QUILMAC A.SRC\r\n";
  struct Case {
    const char* name;
    std::string batch;
    std::string wait_for;  // what is on the screen when the signal comes
    std::function<void(PtyProgram&)> interrupt;
    int status;
  };
  const Case cases[] = {
      {"Ctrl-C at PAUSE", at_pause, pause_prompt, [](PtyProgram& p) { p.type("\x03"); },
       128 + SIGINT},
      {"SIGTERM at PAUSE", at_pause, pause_prompt, [](PtyProgram& p) { p.signal(SIGTERM); },
       128 + SIGTERM},
      {"Ctrl-C while BINDGEN runs", at_bindgen, "BINDGEN running",
       [](PtyProgram& p) { p.type("\x03"); }, 128 + SIGINT},
      // The signal goes on to BINDGEN, which ends on it, and the batch stops before its next
      // line.
      {"SIGTERM while BINDGEN runs", at_bindgen, "BINDGEN running",
       [](PtyProgram& p) { p.signal(SIGTERM); }, 128 + SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_batch(c.batch);
    start("Quil\r");
    ASSERT_TRUE(program_->wait_for_output(c.wait_for)) << program_->output();
    c.interrupt(*program_);
    EXPECT_EQ(exit_status(), c.status) << program_->output();
    testing_support::expect_terminal_restored(*program_);
    const auto after = program_->output().substr(program_->output().find(c.wait_for));
    EXPECT_EQ(after.find("\x1b[?1049h"), std::string::npos) << "QUILMAC must not start";
    if (c.wait_for != pause_prompt) {
      EXPECT_EQ(after.find(pause_prompt), std::string::npos) << "the batch must stop";
    } else {
      EXPECT_TRUE(after.starts_with(pause_prompt + "\r\n")) << "the line ends first: " << after;
    }
    EXPECT_EQ(after.find("BINDGEN done"), std::string::npos) << "BINDGEN must not go on";
    program_.reset();
  }
}

// A BINDGEN that turns on mouse reporting and bracketed paste leaves neither on: the modes are
// turned off after it, before the batch goes on.
TEST_F(RoundTripOnAPty, InputModesABatchProgramTurnsOnAreOffAfterIt) {
  std::ofstream(folder_ / "bin/bindgen")
      << "#!/bin/sh\nprintf '\\033[?1000h\\033[?2004h'\necho BINDGEN done\n";
  write_batch(" BINDGEN A.SRC A.DEF\r\n PAUSE\r\n");
  start("Quil\r");
  ASSERT_TRUE(program_->wait_for_output(pause_prompt)) << program_->output();
  const auto after = program_->output().substr(program_->output().find("BINDGEN done"));
  EXPECT_LT(after.find(platform::reset_input_modes), after.find(pause_prompt)) << after;
  program_->type("x");
  EXPECT_EQ(exit_status(), 0);
}

// PAUSE takes its key without echoing it, and a resize meanwhile is no reason to stop: the
// batch goes on after the key.
TEST_F(RoundTripOnAPty, PauseTakesAKeyUnechoedThroughAResize) {
  write_batch(" PAUSE\r\n rem done\r\n");
  start("Quil\r");
  ASSERT_TRUE(program_->wait_for_output(pause_prompt)) << program_->output();
  program_->resize(30, 100);  // SIGWINCH, before the key
  program_->type("x");
  EXPECT_EQ(exit_status(), 0) << program_->output();
  const auto after = program_->output().substr(program_->output().find(pause_prompt));
  EXPECT_TRUE(after.starts_with(pause_prompt + "\r\n")) << "the key echoed: " << after;
  EXPECT_NE(after.find("rem done"), std::string::npos) << after;
}

// A BINDGEN that ignores SIGTERM has a short time to end after it, and is then killed: the
// round trip ends, and nothing of BINDGEN outlives it.
TEST_F(RoundTripOnAPty, SigtermEndsABindgenThatIgnoresIt) {
  std::ofstream(folder_ / "bin/bindgen")
      << "#!/bin/sh\ntrap '' TERM\necho $$ > bindgen.pid\necho BINDGEN running\nexec sleep 30\n";
  write_batch(" BINDGEN A.SRC A.DEF\r\n PAUSE\r\n QUILMAC A.SRC\r\n");
  start("Quil\r");
  ASSERT_TRUE(program_->wait_for_output("BINDGEN running")) << program_->output();
  program_->signal(SIGTERM);
  EXPECT_EQ(exit_status(), 128 + SIGTERM) << program_->output();
  testing_support::expect_terminal_restored(*program_);
  std::ifstream pid_file(folder_ / "bindgen.pid");
  pid_t bindgen = 0;
  ASSERT_TRUE(pid_file >> bindgen);
  EXPECT_NE(::kill(bindgen, 0), 0) << "BINDGEN outlives the round trip";
}

TEST_F(RoundTripOnAPty, KeysWithoutACarriageReturnAreShownAsTextAndRunNothing) {
  write_batch(" BINDGEN A.SRC A.DEF\r\n");
  start("Quil \x1b[2Jx");
  EXPECT_EQ(exit_status(), 0);
  const auto& output = program_->output();
  EXPECT_TRUE(output.ends_with(give_back + prompt() + "Quil \u2190[2Jx\r\n"))
      << "Esc is shown by its glyph: " << output;
  EXPECT_EQ(output.find("BINDGEN"), std::string::npos) << output;
  testing_support::expect_terminal_restored(*program_);
}

TEST_F(RoundTripOnAPty, AQuitRunsNoBatchFileFoundInTheFolderAndShowsTheKeysLeft) {
  write_batch(" BINDGEN A.SRC A.DEF\r\n");
  start("Quil \r", "quit");
  EXPECT_EQ(exit_status(), 0);
  const auto& output = program_->output();
  EXPECT_TRUE(output.ends_with(give_back + prompt() + "Quil \r\n")) << output;
  testing_support::expect_terminal_restored(*program_);
}

}  // namespace
