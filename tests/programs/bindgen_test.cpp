// keysuite-bindgen itself: the checker's diagnostics through the compiler, the compiled file
// written only without errors, the dump, and its faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>

#include <cstdio>

#include <string>
#include <vector>

#include "platform/posix_process.h"
#include "tests/language/checker_cases.h"
#include "tests/support/temporary_folder.h"

namespace {

using testing_support::TemporaryFolder;

// A status of -1 means the compiler could not be started. It matches no expected status, so the
// comparison in the test fails.
struct Ended {
  int status = -1;
  std::string out;
  std::string err;
};

class BindgenTest : public testing::Test {
 protected:
  // Runs the compiler in the folder with these arguments.
  Ended bindgen(const std::vector<std::string>& arguments) {
    // The output is caught in files of the same folder, so a test that lists the folder has to
    // expect "stdout" and "stderr" among its entries.
    const auto out = folder / "stdout";
    const auto err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The child changes into the folder so that bare names such as KEYS.SRC are found there, and
    // so that the messages show the names just as the test gave them.
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    std::vector<std::string> argv = {BINDGEN_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto child = platform::start_program(BINDGEN_PATH, argv, &actions);
    // Released before the check for a failed start, so both ways out of the method leave nothing
    // allocated.
    posix_spawn_file_actions_destroy(&actions);
    if (!child) return {};
    Ended run;
    // Waiting comes before reading: the two files are complete only once the child has ended.
    run.status = platform::wait_for_program(*child).exit_status;
    run.out = folder.read_file("stdout").value_or("");
    run.err = folder.read_file("stderr").value_or("");
    return run;
  }

  // Each line, the last one included, gets a CR LF, so a source made here never ends in the middle
  // of a line.
  static std::string crlf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
  }

  // googletest builds a new fixture object for each test, so no test sees the files of another.
  // Cases looped over inside one test do share the folder.
  TemporaryFolder folder;
};

// keycheck and the compiler read a file through the same checker: the same diagnostics, and
// a compiled file exactly when there is no error.
TEST_F(BindgenTest, GivesTheCheckersDiagnosticsAndACompiledFileOnlyWithoutErrors) {
  for (const auto* cases : {&language_testing::form_cases, &language_testing::macro_cases})
    for (const auto& c : *cases) {
      folder.write_file("KEYS.SRC", crlf(c.source));
      // A compile with errors leaves an older KEYS.DEF in place, so the file of the previous case
      // has to go first. Otherwise the check for its absence would fail on a leftover.
      std::remove((folder / "KEYS.DEF").c_str());
      std::string expected;
      bool errors = false;
      for (const auto& diagnostic : c.diagnostics) {
        // The case tables hold a diagnostic without its file name. The compiler puts the name it
        // was given in front and prints one diagnostic a line, in the order of the table.
        expected += "KEYS.SRC:" + diagnostic + "\n";
        // One error is enough to expect status 1 and no file. A case with nothing but warnings
        // leaves this false and must still be compiled.
        errors = errors || diagnostic.find(": error: ") != std::string::npos;
      }
      const auto run = bindgen({"KEYS.SRC", "KEYS.DEF"});
      EXPECT_EQ(run.out, expected) << c.name;
      EXPECT_EQ(run.status, errors ? 1 : 0) << c.name << "\n" << run.err;
      EXPECT_EQ(folder.exists("KEYS.DEF"), !errors) << c.name;
    }
}

TEST_F(BindgenTest, ASourceWithAnErrorLeavesTheOlderCompiledFileAsItWas) {
  // The file is written in lower case but asked for in upper case, so this run also covers the
  // lookup of names without regard to case.
  folder.write_file("keys.src", "ON a [] PRESS a RELEASE a DONE\r\nENDMACROS\r\n");
  const auto good = bindgen({"KEYS.SRC", "KEYS.DEF"});
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.out, "");
  EXPECT_EQ(good.err, "keysuite-bindgen: KEYS.DEF written: 1 definition (0 errors, 0 warnings)\n");
  ASSERT_TRUE(folder.exists("KEYS.DEF")) << "a DOS name is matched without regard to case";
  const auto older = folder.read_file("KEYS.DEF");

  // Only the PRESS word changes. In this line Hello begins at column 15 and the a after RELEASE at
  // column 29, the two columns the diagnostics below must name.
  folder.write_file("keys.src", "ON a [] PRESS Hello RELEASE a DONE\r\nENDMACROS\r\n");
  const auto bad = bindgen({"KEYS.SRC", "KEYS.DEF"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out,
            "KEYS.SRC:1:15: error: expected one character or a key word such as space, enter, F1 "
            "or 7k, found 'Hello'\n"
            "KEYS.SRC:1:29: warning: RELEASE keys differ from the PRESS keys: expected 'Hello' "
            "as in the PRESS words, found 'a'\n");
  EXPECT_EQ(bad.err,
            "keysuite-bindgen: KEYS.SRC: 1 error, 1 warning: KEYS.DEF not written (the older one "
            "is left as it was)\n");
  EXPECT_EQ(folder.read_file("KEYS.DEF"), older);
  // The whole listing is compared, so an extra file under whatever name would fail the test.
  EXPECT_EQ(folder.entries(""),
            (std::vector<std::string>{"KEYS.DEF", "keys.src", "stderr", "stdout"}))
      << "no temporary file is left behind";
}

TEST_F(BindgenTest, WerrorCountsWarningsAndDumpShowsTheCompiledFile) {
  // The source has one warning and no error: the strict run must refuse it and the plain run below
  // must accept it. In the dump the modifiers come out as Shift Alt although the source says alt
  // shift, and @ comes out as the key 2.
  folder.write_file("keys.src",
                    "ON f1 [alt shift :: ctrl] PRESS >>shift @ <<shift RELEASE 2 DONE\r\n"
                    "ON a [] PRESS >>shift A RELEASE A DONE\r\nENDMACROS\r\n");
  const auto strict = bindgen({"--werror", "keys.src", "keys.def"});
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.err,
            "keysuite-bindgen: keys.src: 0 errors, 1 warning (warnings count as errors): keys.def "
            "not written\n");
  EXPECT_FALSE(folder.exists("keys.def"));

  // The same source without --werror gets status 0, and this run makes the file that the dump and
  // the damage below work on.
  EXPECT_EQ(bindgen({"keys.src", "keys.def"}).status, 0);
  const auto dump = bindgen({"--dump", "keys.def"});
  EXPECT_EQ(dump.status, 0);
  EXPECT_EQ(dump.out,
            "1: ON f1 [Shift Alt :: Ctrl] PRESS >>Shift +2 <<Shift RELEASE -2\n"
            "2: ON a [] PRESS >>Shift +a RELEASE -a\n");

  auto damaged = folder.read_file("keys.def").value();
  // Flips one bit in the middle of the file and keeps its length, so only the checksum can tell.
  // The dump must then print no definition at all.
  damaged[40] = static_cast<char>(damaged[40] ^ 1);
  folder.write_file("bad.def", damaged);
  const auto refused = bindgen({"--dump", "bad.def"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "keysuite-bindgen: bad.def: refused: damaged: the CRC-32 differs\n");
}

TEST_F(BindgenTest, WhatIsNoDefinitionFileGetsOneClearMessage) {
  folder.make_folder("folder.src");
  // The literal is split after \x7F because the E that follows would be read as another
  // hexadecimal digit. The length of 10 is given since the string would otherwise stop at its
  // first NUL, which is byte 8 and so the reported column.
  folder.write_file("binary.src", std::string("\x7F"
                                              "ELF\x02\x01\x01\0\0\0",
                                              10));
  // The column reported is 256, the first character past the limit of 255, while the count is that
  // of the whole line.
  folder.write_file("long.src", std::string(70000, 'x') + "\r\nENDMACROS\r\n");
  // Status 2 stands for a file that cannot be read or a wrong command line, status 1 for a source
  // that was read and found faulty.
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"folder.src", "x.def"}, 2, "", "keysuite-bindgen: folder.src: cannot read: a folder\n"},
      {{"missing.src", "x.def"},
       2,
       "",
       "keysuite-bindgen: missing.src: cannot read: No such file or directory\n"},
      {{"binary.src", "x.def"},
       1,
       "binary.src:1:8: error: expected a text file, found a NUL byte: the file is not checked\n",
       "keysuite-bindgen: binary.src: 1 error, 0 warnings: x.def not written\n"},
      {{"long.src", "x.def"},
       1,
       "long.src:1:256: error: expected at most 255 characters on a line, found 70000\n",
       "keysuite-bindgen: long.src: 1 error, 0 warnings: x.def not written\n"},
      {{"a.src"},
       2,
       "",
       "keysuite-bindgen: expected a source file and a compiled file (see keysuite-bindgen "
       "--help)\n"},
      {{"-x", "a.src", "a.def"},
       2,
       "",
       "keysuite-bindgen: unknown option -x (see keysuite-bindgen --help)\n"},
      {{"--dump"},
       2,
       "",
       "keysuite-bindgen: --dump takes one compiled file (see keysuite-bindgen --help)\n"},
  };
  for (const auto& c : cases) {
    const auto run = bindgen(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments[0];
    EXPECT_EQ(run.out, c.out) << c.arguments[0];
    EXPECT_EQ(run.err, c.err) << c.arguments[0];
  }
  // All the cases above share one folder, so this one check covers each of them that named x.def.
  EXPECT_FALSE(folder.exists("x.def"));
  const auto help = bindgen({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: keysuite-bindgen [--werror] SOURCE.SRC COMPILED.DEF\n"));
}

}  // namespace
