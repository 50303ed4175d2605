// keycheck itself on a folder of files: what it writes to each stream and its exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix_process.h"
#include "tests/support/temporary_folder.h"

namespace {

using testing_support::TemporaryFolder;

// Runs the real keycheck binary as a child process on small sample files and compares its exit
// status and both output streams with the expected text. Tests call keycheck or
// keycheck_at_a_terminal, which differ in what standard input is; both hand over to run_keycheck,
// which starts the program, waits for it and returns an Ended. The files that SetUp writes and the
// expected messages belong together: changing a byte of a sample can move the line and column in a
// message.
struct Ended {
  // Stays -1 when the terminal could not be opened or the program not started, so a test expecting
  // 0, 1 or 2 fails.
  int status = -1;
  std::string out;
  std::string err;
};

class KeycheckTest : public testing::Test {
 protected:
  // Runs keycheck with these arguments, standard input read from `input`.
  Ended keycheck(const std::vector<std::string>& arguments, const std::string& input = "") {
    // Standard input is a regular file, never a terminal; with the default empty input the program
    // meets the end of the file at once.
    folder.write_file("stdin", input);
    return run_keycheck(arguments, folder / "stdin");
  }

  // Runs keycheck with a terminal (a pseudo-terminal nobody types on) as standard input.
  Ended keycheck_at_a_terminal(const std::vector<std::string>& arguments) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return {};
    // The master end stays open until the program has ended; closing it earlier would hang up the
    // terminal it has as standard input.
    const auto run = run_keycheck(arguments, ptsname(master));
    close(master);
    return run;
  }

  // Both output streams go to files, not pipes, so waiting first and reading afterwards cannot
  // block, however much the program writes.
  Ended run_keycheck(const std::vector<std::string>& arguments, const std::string& in) {
    const auto out = folder / "stdout";
    const auto err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDWR | O_NOCTTY, 0);
    // O_TRUNC matters because several tests run keycheck more than once in the same folder: a
    // shorter output must not keep the tail of the one before.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> argv = {KEYCHECK_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto child = platform::start_program(KEYCHECK_PATH, argv, &actions);
    // Comes before the check of child, so the actions are released whether or not the program
    // started.
    posix_spawn_file_actions_destroy(&actions);
    if (!child) return {};
    Ended run;
    run.status = platform::wait_for_program(*child).exit_status;
    run.out = folder.read_file("stdout").value_or("");
    run.err = folder.read_file("stderr").value_or("");
    return run;
  }

  // The path exactly as passed on the command line, which is also how the expected messages begin.
  std::string file(const std::string& name) const { return folder / ("keys/" + name); }

  void SetUp() override {
    folder.write_file("keys/clean.src",
                      "// Hello on b\r\nON b []\r\nPRESS >>shift H <<shift e l l o\r\nRELEASE H e "
                      "l l o\r\nDONE\r\n"
                      "ENDMACROS\r\n");
    folder.write_file("keys/held.src", "ON a [] PRESS >>shift A\nRELEASE A DONE\nENDMACROS\n");
    folder.write_file("keys/broken.src", "ON g []\rPRESS >>shift Q <<shift u i l l b o r n e\r");
    // The length 10 is given because the text contains NUL bytes, where a plain C string would
    // stop. Four bytes and then three come before the first NUL, hence column 8 in the expected
    // error.
    folder.write_file("keys/binary.def", std::string("\x7F"
                                                     "ELF\x02\x01\x01\0\0\0",
                                                     10));
  }

  TemporaryFolder folder;
};

// Starts at the colon so that a test can put a file name or "-" in front. Column 15 is where
// >>shift begins in "ON a [] PRESS >>shift A".
const std::string held_warning =
    ":1:15: warning: expected <<shift, CLEAR or RESTORE after >>shift, found the end of the "
    "PRESS words\n";

TEST_F(KeycheckTest, EveryFileOfAFolderInTurnWithASummaryOnStandardError) {
  const auto run =
      keycheck({file("binary.def"), file("broken.src"), file("clean.src"), file("held.src")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            file("binary.def") +
                ":1:8: error: expected a text file, found a NUL byte: the file is not checked\n" +
                file("broken.src") +
                ":2:42: error: expected RELEASE after the PRESS words, found the end of the "
                "file\n" +
                file("broken.src") +
                ":2:42: error: expected ENDMACROS as the last line, found the end of the file\n" +
                file("held.src") + held_warning);
  // One error from binary.def and two from broken.src make 3; the file refused for its NUL byte
  // still counts among the 4 checked.
  EXPECT_EQ(run.err, "keycheck: checked 4 files: 3 errors, 1 warning\n");
}

TEST_F(KeycheckTest, WarningsFailTheCheckOnlyWithWerror) {
  const auto clean = keycheck({file("clean.src")});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.err, "keycheck: checked 1 file: 0 errors, 0 warnings\n");

  EXPECT_EQ(keycheck({file("clean.src"), file("held.src")}).status, 0);
  const auto strict = keycheck({"--werror", file("clean.src"), file("held.src")});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.out, file("held.src") + held_warning);
  EXPECT_EQ(strict.err,
            "keycheck: checked 2 files: 0 errors, 1 warning (warnings count as errors)\n");
}

TEST_F(KeycheckTest, AFileThatCannotBeReadIsNamedWithTheReasonAndTheOthersAreChecked) {
  const auto run = keycheck({file("missing.src"), folder / "keys", file("held.src")});
  // A file that cannot be read gives status 2, even though the remaining one is checked and has
  // only a warning. Such files are left out of the "checked" count.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, file("held.src") + held_warning);
  EXPECT_EQ(run.err, "keycheck: " + file("missing.src") +
                         ": cannot read: No such file or directory\n"
                         "keycheck: " +
                         folder / "keys" +
                         ": cannot read: Is a directory\n"
                         "keycheck: checked 1 file (2 could not be read): 0 errors, 1 warning\n");
}

TEST_F(KeycheckTest, DashReadsStandardInput) {
  const auto run = keycheck({"-"}, "ON a [] PRESS >>shift A\r\nRELEASE A DONE\r\nENDMACROS\r\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "-" + held_warning);
  EXPECT_EQ(run.err, "keycheck: checked 1 file: 0 errors, 1 warning\n");

  // As a filter: no file named, standard input not a terminal.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--werror"}, {"--"}}) {
    const auto filtered =
        keycheck(arguments, "ON a [] PRESS >>shift A\r\nRELEASE A DONE\r\nENDMACROS\r\n");
    // Only the --werror round turns the warning into status 1. empty() is tested first, so
    // arguments[0] is not read from an empty list.
    EXPECT_EQ(filtered.status, arguments.empty() || arguments[0] == "--" ? 0 : 1);
    EXPECT_EQ(filtered.out, "-" + held_warning);
  }

  // After "--" a lone "-" still means standard input, but "--werror" is taken as the name of a
  // file, which does not exist.
  const auto after_dashes = keycheck({"--", "-", "--werror"}, "ENDMACROS\r\n");
  EXPECT_EQ(after_dashes.status, 2);
  EXPECT_EQ(after_dashes.err,
            "keycheck: --werror: cannot read: No such file or directory\n"
            "keycheck: checked 1 file (1 could not be read): 0 errors, 0 warnings\n");
}

TEST_F(KeycheckTest, HelpVersionAndAWrongCommandLine) {
  const auto help = keycheck({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: keycheck [--werror] [--] [FILE...]\n")) << help.out;
  EXPECT_EQ(help.err, "");

  const auto version = keycheck({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.out.starts_with("keycheck (Quillborne keyboard suite) ")) << version.out;
  EXPECT_TRUE(version.out.ends_with("\n")) << version.out;

  struct Wrong {
    std::vector<std::string> arguments;
    std::string err;
  };
  // The first two rows need a terminal as standard input: with a file there, the same arguments
  // would make keycheck a filter.
  const Wrong wrong[] = {
      {{}, "keycheck: no file to check (see keycheck --help)\n"},
      {{"--werror"}, "keycheck: no file to check (see keycheck --help)\n"},
      {{"-w", "keys.src"}, "keycheck: unknown option -w (see keycheck --help)\n"},
      {{"--help", "keys.src"}, "keycheck: option --help stands alone (see keycheck --help)\n"},
  };
  for (const auto& w : wrong) {
    const auto run = keycheck_at_a_terminal(w.arguments);
    EXPECT_EQ(run.status, 2) << w.err;
    EXPECT_EQ(run.out, "") << w.err;
    EXPECT_EQ(run.err, w.err);
  }
}

}  // namespace
