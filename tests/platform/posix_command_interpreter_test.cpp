/*
 * Runs real shell scripts through PosixCommandInterpreter and judges the runs by the files they
 * leave, their exit statuses and their output. The fixture puts the scripts in a temporary folder
 * at the head of a PATH that is handed over as a lookup function. run() calls one hook before the
 * program and one after, while run_with_output() gives what the program writes to a callback in
 * pieces and leaves those hooks alone. The last tests check the search for programs by itself,
 * without running them.
 */
#include "platform/posix_command_interpreter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/posix_process.h"
#include "platform/signal_pipe.h"
#include "platform/suite_programs.h"

#include "tests/support/temporary_folder.h"

namespace {

using platform::PosixCommandInterpreter;
using testing_support::TemporaryFolder;
using Strings = std::vector<std::string>;

// An environment that holds only PATH.
platform::EnvironmentLookup only_path(const std::string& path) {
  // The lambda owns a copy of the path, so the pointer it returns stays good as long as the lambda
  // does.
  return [path](const char* name) -> const char* {
    return std::string_view(name) == "PATH" ? path.c_str() : nullptr;
  };
}

// Programs are small shell scripts in a temporary BIN folder placed first on the PATH the
// interpreter is given.
class PosixCommandInterpreterTest : public ::testing::Test {
 protected:
  PosixCommandInterpreterTest() { folder.make_folder("bin"); }

  void add_program(const std::string& name, const std::string& body) const {
    folder.write_script("bin/" + name, body);
  }

  // A program that writes each argument it receives, NUL-terminated, into ARGS.
  void add_recorder(const std::string& name) const {
    // The shell's printf repeats its format for each argument. An argument cannot contain a NUL,
    // so the ends stay clear even for empty ones or ones with line breaks. A run without arguments
    // would write one NUL and read back as one empty argument.
    add_program(name, "printf '%s\\0' \"$@\" > '" + (folder / "ARGS") + "'");
  }

  // Each NUL completes an argument, so two in a row give an empty one. A missing ARGS gives an
  // empty list.
  Strings recorded_arguments() const {
    Strings arguments;
    const auto bytes = folder.read_file("ARGS");
    if (!bytes) return arguments;
    std::string current;
    for (const char c : *bytes) {
      if (c == '\0') {
        arguments.push_back(current);
        current.clear();
      } else {
        current.push_back(c);
      }
    }
    return arguments;
  }

  // The order matters: the environment is made from the folder's path, and the interpreter from
  // the environment. The system's folders stay on the PATH because the scripts call programs such
  // as touch and sleep.
  TemporaryFolder folder;
  platform::EnvironmentLookup environment = only_path((folder / "bin") + ":/usr/bin:/bin");
  PosixCommandInterpreter shell{{}, {}, environment};
};

TEST_F(PosixCommandInterpreterTest, ArgumentsArriveVerbatimAndRunNothing) {
  add_recorder("Compiler");
  // What a shell would run for the file names below, which the name check lets through.
  for (const char* injected : {"ID", "ID.SRC", "B.SRC"})
    add_program(injected, "touch '" + (folder / "injected") + "'");
  // A shell would expand the "*", drop the empty string and run ID.SRC for the "&". Getting the
  // same list back shows that each element went to the program as one argument.
  const Strings arguments = {
      "A&ID.SRC",
      "$(ID).SRC",
      "`ID`.SRC",
      "A'B.SRC",
      "two words",
      "\"quoted\" 'single'",
      "; touch '" + (folder / "semicolon") + "'",
      "$(touch '" + (folder / "substitution") + "')",
      "`touch '" + (folder / "backquote") + "'`",
      "*",
      "",
  };
  // The first element names the program and is not among the recorded arguments. It is spelled in
  // lower case, although the file is Compiler.
  Strings argv = {"compiler"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());

  const auto result = shell.run(argv);

  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(recorded_arguments(), arguments);
  EXPECT_FALSE(folder.exists("semicolon"));
  EXPECT_FALSE(folder.exists("substitution"));
  EXPECT_FALSE(folder.exists("backquote"));
  EXPECT_FALSE(folder.exists("injected"));
}

TEST_F(PosixCommandInterpreterTest, FindsProgramsIgnoringCaseExactSpellingFirst) {
  add_program("TOOL", "exit 4");
  add_program("tool", "exit 3");
  add_program("Only", "exit 5");
  struct Case {
    const char* name;
    int exit_status;
  };
  // "Tool" is spelled like neither file and gives 4, the status of TOOL, which comes first in byte
  // order; "tool" finds its own spelling and gives 3.
  const Case cases[] = {{"TOOL", 4}, {"tool", 3}, {"Tool", 4}, {"ONLY", 5}, {"only", 5}};
  for (const auto& c : cases) {
    const auto result = shell.run({c.name});
    EXPECT_TRUE(result.started) << c.name;
    EXPECT_EQ(result.exit_status, c.exit_status) << c.name;
  }
}

TEST_F(PosixCommandInterpreterTest, ReportsTheExitStatusOrTheSignalThatEndedTheProgram) {
  add_program("fails", "exit 7");
  add_program("killed", "kill -TERM $$");
  const auto failed = shell.run({"fails"});
  EXPECT_EQ(failed.exit_status, 7);
  EXPECT_EQ(failed.signal, 0);
  const auto killed = shell.run({"killed"});
  // SIGTERM is 15, so the status is 143. A program may also exit with 143 by itself; `signal`
  // tells the two apart.
  EXPECT_EQ(killed.exit_status, 128 + SIGTERM);
  EXPECT_EQ(killed.signal, SIGTERM);
}

TEST_F(PosixCommandInterpreterTest, ProgramsThatCannotRunAreNotStarted) {
  // Made with write_file and not write_script, because the case needs a file on the PATH that has
  // a script's text but cannot be executed.
  folder.write_file("bin/plain", "#!/bin/sh\nexit 0\n");
  folder.make_folder("bin/folder");
  for (const Strings& argv : {Strings{"no-such-program-anywhere"}, Strings{"plain"},
                              Strings{"folder"}, Strings{}, Strings{""}}) {
    const auto result = shell.run(argv);
    EXPECT_FALSE(result.started) << testing::PrintToString(argv);
  }
}

TEST_F(PosixCommandInterpreterTest, HooksRunAroundTheProgramAlsoWhenItCannotStart) {
  add_program("marks", "touch '" + (folder / "ran") + "'");
  Strings events;
  PosixCommandInterpreter hooked(
      [&] { events.push_back(folder.exists("ran") ? "before:late" : "before"); },
      [&] { events.push_back(folder.exists("ran") ? "after:ran" : "after"); }, environment);

  EXPECT_TRUE(hooked.run({"marks"}).started);
  EXPECT_FALSE(hooked.run({"no-such-program-anywhere"}).started);

  // The file "ran" does not exist before the first run and does after it. It then stays, so in the
  // second run both hooks see it, and the last two entries show just that both were called for a
  // program that could not start.
  EXPECT_EQ(events, (Strings{"before", "after:ran", "before:late", "after:ran"}));
}

// A process that is gone, or has ended and waits only to be reaped.
bool has_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The line reads like "42 (name) Z 1", and the name may itself hold spaces and brackets. The
  // state letter is therefore looked for two places after the last ')'. Z marks a process that has
  // ended but is not yet reaped.
  const auto name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'Z';
}

// An ending signal that comes while a program runs (with the signal pipe) goes on to the
// program's whole process group; a group that does not end within the grace time is killed.
// The signal is left in the pipe for the caller to end on.
TEST_F(PosixCommandInterpreterTest, AnEndingSignalEndsTheProgramsProcessGroupWithinTheGraceTime) {
  struct Case {
    const char* name;
    const char* body;
    int ended_by;
    bool waits_the_grace_time;
  };
  // In both cases `wait` keeps the script alive beside its sleep. An ignored signal stays ignored
  // in the programs a shell starts, so in the second case neither the script nor the sleep ends
  // before the kill.
  const Case cases[] = {
      {"ends on the signal", "sleep 30 & echo $! > CHILD; wait", SIGTERM, false},
      {"ignores the signal", "trap '' TERM; sleep 30 & echo $! > CHILD; wait", SIGKILL, true},
  };
  for (const auto& c : cases)
    for (const bool output_taken : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (output_taken ? ", output taken" : ""));
      // PID is put in place before the body writes CHILD, so whoever sees a filled CHILD can also
      // read a complete PID.
      add_program("holds", std::string("cd '") + folder.path() + "'; echo $$ > PID.new; " +
                               "mv PID.new PID; " + c.body);
      // Made before the sender starts, since SIGTERM would by default end this test process.
      platform::SignalPipe signals;
      PosixCommandInterpreter shell({}, {}, environment, {}, &signals);
      // run() does not return before the program has ended, so the signal has to come from another
      // thread. The shell creates CHILD before echo fills it, hence the wait for content as well.
      std::thread sender([&] {
        while (!folder.exists("CHILD") || folder.read_file("CHILD")->empty())
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::kill(::getpid(), SIGTERM);
      });
      const auto started = std::chrono::steady_clock::now();
      const auto result = output_taken ? shell.run_with_output({"holds"}, [](std::string_view) {})
                                       : shell.run({"holds"});
      const auto took = std::chrono::steady_clock::now() - started;
      sender.join();

      EXPECT_EQ(result.signal, c.ended_by);
      // The time also covers the program's start, so the first case must start and end in less
      // than the grace time.
      EXPECT_EQ(took >= platform::child_grace_time, c.waits_the_grace_time);
      EXPECT_LT(took, platform::child_grace_time + std::chrono::seconds(2));
      // Passing the signal on to the program must not use it up.
      EXPECT_EQ(signals.take(), std::vector<int>{SIGTERM}) << "left for the caller";
      const pid_t program = std::stoi(*folder.read_file("PID"));
      const pid_t grandchild = std::stoi(*folder.read_file("CHILD"));
      EXPECT_TRUE(has_ended(program));
      // The kill is sent before the run returns; the kernel ends the process a moment later.
      for (int i = 0; i < 200 && !has_ended(grandchild); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_TRUE(has_ended(grandchild)) << "a child of the program outlives it";
      // A CHILD left behind would let the next round's sender signal before its program is ready.
      std::filesystem::remove(folder / "CHILD");
    }
}

// Runs with the output taken: the terminal is left alone (no hooks around the run), what the
// program writes arrives as code page 437 text, and how it ended is kept.
class OutputTaken : public PosixCommandInterpreterTest {
 protected:
  platform::RunResult run(const Strings& argv) {
    return taking.run_with_output(argv, [this](std::string_view text) {
      shown += text;
      largest_piece = std::max(largest_piece, text.size());
    });
  }

  int hooks = 0;
  int showings = 0;
  // Both hooks count into the same number, so a count of 0 shows that neither was called. The
  // counters are declared before the interpreter whose lambdas use them.
  PosixCommandInterpreter taking{[this] { ++hooks; }, [this] { ++hooks; }, environment,
                                 [this] { ++showings; }};
  std::string shown;
  std::size_t largest_piece = 0;
};

TEST_F(OutputTaken, BothStreamsArriveInOrderWithTheExitStatus) {
  add_program("talker",
              "echo one; echo two >&2; printf 'caf\\303\\251 \\033[1;31mred\\033[0m\\n'\n"
              "read line; echo \"read: $line\"; exit 3");
  const auto result = run({"talker"});
  EXPECT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 3);
  // The UTF-8 bytes C3 A9 become the single byte 82 of code page 437, the colour sequences are
  // dropped and each LF becomes CR LF. `read` meets the end of the input at once, so nothing
  // follows "read: ".
  EXPECT_EQ(shown, "one\r\ntwo\r\ncaf\x82 red\r\nread: \r\n") << "standard input is empty";
  EXPECT_EQ(hooks, 0);
  EXPECT_GE(showings, 1);
}

TEST_F(OutputTaken, TheSignalThatEndedTheProgramIsKept) {
  add_program("killed", "echo last words; kill -KILL $$");
  const auto result = run({"killed"});
  EXPECT_EQ(shown, "last words\r\n");
  EXPECT_EQ(result.signal, SIGKILL);
  // SIGKILL is 9, which makes the status 137. What the program wrote before it was killed is still
  // delivered.
  EXPECT_EQ(result.exit_status, 128 + SIGKILL);
}

TEST_F(OutputTaken, AProgramThatCannotStartWritesNothing) {
  const auto result = run({"no-such-program-anywhere"});
  EXPECT_FALSE(result.started);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(showings, 0);
}

TEST_F(OutputTaken, ComesInPiecesOfBoundedSize) {
  // The output has no line ends, so no CR is added and the size stays exact. At 4096 bytes at most
  // it takes at least 2442 pieces.
  add_program("chatty", "head -c 10000000 /dev/zero | tr '\\0' x");
  EXPECT_EQ(run({"chatty"}).exit_status, 0);
  EXPECT_EQ(shown.size(), 10000000u);
  EXPECT_EQ(shown.find_first_not_of('x'), std::string::npos);
  EXPECT_LE(largest_piece, 4096u);
}

// A program it left running holds the output open: the run ends with the program all the same.
TEST_F(OutputTaken, EndsWithTheProgramWhileAProgramItStartedHoldsTheOutput) {
  // The sleep inherits the output, which therefore does not reach its end for 60 seconds. A run
  // that waited for that end would last as long.
  add_program("detaches", "sleep 60 & echo $! > '" + (folder / "pid") + "'; echo started");
  const auto result = run({"detaches"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(shown, "started\r\n");
  const auto pid = folder.read_file("pid");
  ASSERT_TRUE(pid);
  // Signal 0 is not delivered and just asks whether the process exists. The real kill after it
  // keeps the sleep from outliving the test.
  EXPECT_EQ(kill(std::stoi(*pid), 0), 0) << "the run did not wait for the program it started";
  kill(std::stoi(*pid), SIGKILL);
}

TEST(FindProgram, LooksInEachFolderOfTheSearchPathInOrder) {
  TemporaryFolder folder;
  folder.write_script("first/other", "exit 0");
  folder.write_script("second/R", "exit 0");
  folder.write_script("third/r", "exit 0");
  const auto search = (folder / "first") + ":" + (folder / "second") + ":" + (folder / "third");

  // The order of the folders goes before the spelling: second/R is found although third/r matches
  // exactly. A name with a slash, as in the next check, is taken as a path and not searched for.
  EXPECT_EQ(platform::find_program("r", search), folder / "second/R");
  EXPECT_EQ(platform::find_program(folder / "third/r", "/nowhere"), folder / "third/r");
  EXPECT_EQ(platform::find_program("absent", search), std::nullopt);
}

TEST(ProgramSearchPath, IsPathOrTheSystemsDefaultWhenItIsUnset) {
  EXPECT_EQ(platform::program_search_path(only_path("/opt/x:/bin")), "/opt/x:/bin");
  const auto fallback = platform::program_search_path([](const char*) { return nullptr; });
  // The colons around the value make /bin match as a whole entry; /usr/bin alone would not do.
  EXPECT_NE((":" + fallback + ":").find(":/bin:"), std::string::npos) << fallback;
}

}  // namespace

namespace {

// BINDGEN and R run the suite's own programs: the one a variable names, else the one beside the
// running program, else the one on PATH under its own name; never a program named bindgen.
TEST(SuitePrograms, AVariableThenTheOwnFolderThenPathAndNeverTheDosName) {
  TemporaryFolder folder;
  folder.make_folder("bin");
  folder.make_folder("own");
  folder.make_folder("other");
  // These two bear the DOS names and are on the PATH in each case below, so a search for the plain
  // name would find them.
  folder.write_script("bin/bindgen", "exit 9");
  folder.write_script("bin/r", "exit 9");
  folder.write_script("other/mine", "exit 0");
  const auto bin = folder / "bin";
  const auto own = folder / "own";

  struct Case {
    const char* command;
    const char* variable_value;  // null: unset
    bool own_program_there;
    bool on_path;
    std::optional<std::string> runs;
  };
  // An empty variable counts as unset. One that names a program which cannot be found, as "mine"
  // here, gives nothing, even though a program in the own folder is there to fall back on.
  const Case cases[] = {
      {"BINDGEN", nullptr, true, true, own + "/keysuite-bindgen"},
      {"bindgen", nullptr, false, true, bin + "/keysuite-bindgen"},
      {"Bindgen", nullptr, false, false, std::nullopt},
      {"BINDGEN", "", true, false, own + "/keysuite-bindgen"},
      {"BINDGEN", "mine", true, true, std::nullopt},
      {"R", nullptr, true, false, own + "/keysuite-load"},
      {"r", nullptr, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto program = *platform::suite_program_for(c.command);
    const auto installed = std::string(program.installed_name);
    // Takes away what an earlier case installed; removing a file that is not there is no error.
    std::filesystem::remove(own + "/" + installed);
    std::filesystem::remove(bin + "/" + installed);
    if (c.own_program_there) folder.write_script("own/" + installed, "exit 0");
    if (c.on_path) folder.write_script("bin/" + installed, "exit 0");
    const std::string path = bin + ":/usr/bin:/bin";
    const auto environment = [&](const char* name) -> const char* {
      if (std::string_view(name) == "PATH") return path.c_str();
      if (std::string_view(name) == program.variable) return c.variable_value;
      return nullptr;
    };
    EXPECT_EQ(platform::suite_program_path(program, environment, own), c.runs)
        << c.command << " " << (c.variable_value ? c.variable_value : "(unset)");
  }

  // Now "mine" is on the PATH, in its first folder, so the variable's plain name leads to it.
  const std::string path = (folder / "other") + ":" + bin;
  const auto naming_mine = [&](const char* name) -> const char* {
    if (std::string_view(name) == "PATH") return path.c_str();
    return std::string_view(name) == "KEYSUITE_BINDGEN" ? "mine" : nullptr;
  };
  EXPECT_EQ(platform::suite_program_path(platform::suite_compiler, naming_mine, own),
            (folder / "other") + "/mine");
  EXPECT_FALSE(platform::suite_program_for("QUILMAC"));
  // The whole command must match, not just its first letter.
  EXPECT_FALSE(platform::suite_program_for("RR"));
}

}  // namespace
