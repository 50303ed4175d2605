/*
 * These tests feed typed-ahead keys to a command processor and compare everything it shows with an
 * exact transcript. The host double appends output, key waits and process replacements to one
 * string, and the run handler adds each program that runs to the same string, so the transcript
 * proves their order as well as their text. The shell double separately keeps the argument vector
 * of each program asked for, found or not. Signals and missing programs are set up through fields
 * before the keys go in, and an interruption comes out as an exception.
 */
#include "platform/command_processor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/keys.h"
#include "tests/support/memory_disk.h"
#include "tests/support/recording_devices.h"

namespace {

using platform::Interrupted;
using platform::RunResult;
using testing_support::MemoryDisk;
using testing_support::RecordingShell;
using Strings = std::vector<std::string>;

// A host that keeps one transcript of what the processor shows, the keys it waits for and
// the processes it would be replaced by.
class RecordingHost : public platform::CommandHost {
 public:
  void write(std::string_view text) override { transcript += text; }
  // The mark is recorded before the throw, so even an interrupted wait leaves its prompt and <key>
  // in the transcript.
  void wait_for_key(std::string_view prompt) override {
    transcript += std::string(prompt) + "<key>";
    if (signal_at_key) throw Interrupted(*signal_at_key);
  }
  void check_break() override {
    // The exchange empties the slot before throwing, so one arrived signal interrupts once and a
    // later check passes.
    if (const auto signal = std::exchange(arrived_signal, std::nullopt)) throw Interrupted(*signal);
  }
  std::string current_directory() override { return "C:\\KEYS"; }
  // Unlike a real replacement this call returns, so the processor itself has to stop when it gets
  // true. The mark is written even when the answer is false, which lets a test see that the
  // attempt was made.
  bool replace_process(std::string_view name, const Strings& arguments) override {
    transcript += "<replaced by " + std::string(name);
    for (const auto& argument : arguments) transcript += " " + argument;
    transcript += ">";
    return own_programs_built;
  }

  std::string transcript;
  std::optional<int> signal_at_key;
  // Held until the processor next calls check_break, unlike signal_at_key, which is thrown from
  // inside the wait itself.
  std::optional<int> arrived_signal;
  bool own_programs_built = true;
};

// The batch file Save writes for MYKEYS.SRC.
const std::string quil_bat =
    " BINDGEN MYKEYS.SRC MYKEYS.DEF\r\n"
    " rem '*** Note any errors now, then press ENTER ***\r\n"
    " PAUSE\r\n"
    " QUILMAC MYKEYS.SRC\r\n";

// Each batch line keeps its leading space after the prompt. BINDGEN runs as a host program and
// gets translated paths such as /dos/c/MYKEYS.SRC, while the program that replaces the processor
// gets its argument as typed, MYKEYS.SRC.
const std::string quil_bat_transcript =
    "\nC:\\KEYS> BINDGEN MYKEYS.SRC MYKEYS.DEF\n"
    "<ran BINDGEN /dos/c/MYKEYS.SRC /dos/c/MYKEYS.DEF>\n"
    "\nC:\\KEYS> rem '*** Note any errors now, then press ENTER ***\n"
    "\nC:\\KEYS> PAUSE\n"
    "Press any key to continue . . .<key>\n"
    "\nC:\\KEYS> QUILMAC MYKEYS.SRC\n"
    "<replaced by QUILMAC MYKEYS.SRC>";

// The processor on a disk in memory, with programs that exist only when named in
// `installed` (in lower case, as on the host) and that record their runs in the transcript.
struct Processor {
  // The handler answers for the shell. A name outside `installed` gets a default RunResult, which
  // the processor must report as a bad command. The comparison is made in lower case, so BINDGEN
  // finds "bindgen", but the transcript shows the name as it was asked for.
  Processor() {
    shell.on_run = [this](const Strings& argv) -> RunResult {
      auto name = argv.front();
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!installed.count(name)) return {};
      host.transcript += "<ran";
      for (const auto& argument : argv) host.transcript += " " + argument;
      host.transcript += ">\n";
      // Called after the run is in the transcript and before its result is returned, so a signal
      // set here arrives while the program is still running.
      if (on_run) on_run();
      return result_of_runs;
    };
  }
  // The handler holds `this`; a copy's shell would go on writing into the transcript of the object
  // it was copied from.
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  void run(std::string_view typed) { processor.run_type_ahead(testing_support::keys::text(typed)); }

  MemoryDisk disk;
  RecordingShell shell;
  RecordingHost host;
  // Declared after the three objects it is given, so that they are constructed before it and
  // destroyed after it.
  platform::CommandProcessor processor{disk, shell, host};
  // QUILMAC and KeyPilot are not listed: they have to go through replace_process, and a run
  // through the shell would show up as a bad command.
  std::set<std::string> installed = {"bindgen", "r"};
  RunResult result_of_runs{true, 0, 0};
  std::function<void()> on_run;
};

// Each row checks the whole transcript and the first argument vector. File names are translated to
// host paths, so A.DEF becomes /dos/c/A.DEF, while switches such as /Q and -v pass unchanged.
TEST(CommandProcessor, CommandLinesTypedAhead) {
  struct Case {
    const char* typed;
    std::string transcript;
    Strings first_run;  // the argument vector of the first program asked for, if any
  };
  const Case cases[] = {
      {"Quil \r",
       "C:\\KEYS>Quil \n" + quil_bat_transcript,
       {"BINDGEN", "/dos/c/MYKEYS.SRC", "/dos/c/MYKEYS.DEF"}},
      {"quil.bat\r",
       "C:\\KEYS>quil.bat\n" + quil_bat_transcript,
       {"BINDGEN", "/dos/c/MYKEYS.SRC", "/dos/c/MYKEYS.DEF"}},
      // Sixteen keystrokes, one more than a PC's type-ahead buffer held: kept whole.
      {"R STDKEYS1.DEF \r",
       "C:\\KEYS>R STDKEYS1.DEF \n<ran R /dos/c/STDKEYS1.DEF>\n",
       {"R", "/dos/c/STDKEYS1.DEF"}},
      {"R /Q -v A.DEF\r",
       "C:\\KEYS>R /Q -v A.DEF\n<ran R /Q -v /dos/c/A.DEF>\n",
       {"R", "/Q", "-v", "/dos/c/A.DEF"}},
      {"NOPE X.SRC\r", "C:\\KEYS>NOPE X.SRC\nBad command or file name\n", {"NOPE", "/dos/c/X.SRC"}},
      {"Quil\r", "C:\\KEYS>Quil\nBad command or file name\n", {"Quil"}},  // no QUIL.BAT
      // Shell metacharacters are part of the name they stand in: no such program.
      {"bindgen;r$(r)|r MYKEYS.SRC\r",
       "C:\\KEYS>bindgen;r$(r)|r MYKEYS.SRC\nBad command or file name\n",
       {"bindgen;r$(r)|r", "/dos/c/MYKEYS.SRC"}},
      {"r&&quilmac\r", "C:\\KEYS>r&&quilmac\nBad command or file name\n", {"r&&quilmac"}},
      // A DOS command name never holds '/': nothing is looked for.
      {"/bin/sh -c r\r", "C:\\KEYS>/bin/sh -c r\nBad command or file name\n", {}},
      {"\r", "C:\\KEYS>\n", {}},
      {"   \r", "C:\\KEYS>   \n", {}},
      // Without a carriage return nothing runs; the keys are shown, not lost.
      {"Quil ", "C:\\KEYS>Quil \n", {}},
      {"R A.DEF\rQuil",
       "C:\\KEYS>R A.DEF\n<ran R /dos/c/A.DEF>\nC:\\KEYS>Quil\n",
       {"R", "/dos/c/A.DEF"}},
  };
  for (const auto& c : cases) {
    Processor p;
    // Just the row typed as "Quil\r" goes without the batch file, so there the name falls through
    // to a program search and fails. The rows "Quil \r" and "Quil " differ by a space or the
    // missing return and do get the file.
    if (std::string_view(c.typed) != "Quil\r") p.disk.put("QUIL.BAT", quil_bat);
    p.run(c.typed);
    EXPECT_EQ(p.host.transcript, c.transcript) << c.typed;
    // An expected {} means that no program was even asked for. The empty case is tested first
    // because front() on an empty vector is undefined.
    EXPECT_EQ(p.shell.runs.empty() ? Strings{} : p.shell.runs.front(), c.first_run) << c.typed;
  }
}

TEST(CommandProcessor, BatchLines) {
  struct Case {
    const char* name;
    std::string batch;
    std::string transcript;  // after the echo of the command line
  };
  // A remark needs REM as the whole command word: "Rem:x" is looked up as a program and fails.
  // Blank lines show no prompt at all. A line that names another batch file hands over for good,
  // so "rem never" does not appear.
  const Case cases[] = {
      {"each line is shown with the prompt before it runs", " BINDGEN A.SRC A.DEF\r\n",
       "\nC:\\KEYS> BINDGEN A.SRC A.DEF\n<ran BINDGEN /dos/c/A.SRC /dos/c/A.DEF>\n"},
      {"a remark is only shown", " rem note\r\nREM\r\nRem:x\r\n",
       "\nC:\\KEYS> rem note\n\nC:\\KEYS>REM\n\nC:\\KEYS>Rem:x\nBad command or file name\n"},
      {"PAUSE waits for one key", "pause\r\nPAUSE now\r\n",
       "\nC:\\KEYS>pause\nPress any key to continue . . .<key>\n"
       "\nC:\\KEYS>PAUSE now\nPress any key to continue . . .<key>\n"},
      {"the suite's own programs replace the processor; nothing after them runs",
       " KeyPilot\r\n R X.DEF\r\n", "\nC:\\KEYS> KeyPilot\n<replaced by KeyPilot>"},
      {"a missing program mid-batch: the batch goes on",
       " NOPE A.SRC\r\n rem after\r\n QUILMAC A.SRC\r\n",
       "\nC:\\KEYS> NOPE A.SRC\nBad command or file name\n"
       "\nC:\\KEYS> rem after\n"
       "\nC:\\KEYS> QUILMAC A.SRC\n<replaced by QUILMAC A.SRC>"},
      {"blank lines are passed over", "\r\n   \r\n rem x\r\n", "\nC:\\KEYS> rem x\n"},
      {"a batch file named by a line takes over and does not come back", " OTHER\r\n rem never\r\n",
       "\nC:\\KEYS> OTHER\n\nC:\\KEYS> rem other\n"},
  };
  for (const auto& c : cases) {
    Processor p;
    p.disk.put("QUIL.BAT", c.batch);
    // Present in every row, though only the last one names it.
    p.disk.put("OTHER.BAT", " rem other\r\n");
    p.run("Quil\r");
    EXPECT_EQ(p.host.transcript, "C:\\KEYS>Quil\n" + c.transcript) << c.name;
  }
}

TEST(CommandProcessor, AFailingProgramShowsItsExitStatusAndTheBatchGoesOn) {
  Processor p;
  p.disk.put("QUIL.BAT", quil_bat);
  // The program started and ended with status 3. The status is shown on a line of its own and does
  // not stop the batch, which still reaches QUILMAC.
  p.result_of_runs = {true, 3, 0};
  p.run("Quil \r");
  EXPECT_NE(p.host.transcript.find("<ran BINDGEN /dos/c/MYKEYS.SRC /dos/c/MYKEYS.DEF>\n"
                                   "BINDGEN ended with exit status 3\n"
                                   "\nC:\\KEYS> rem"),
            std::string::npos)
      << p.host.transcript;
  EXPECT_TRUE(p.host.transcript.ends_with("<replaced by QUILMAC MYKEYS.SRC>")) << p.host.transcript;
}

// A replacement that returns false is treated like a missing program: the message follows the
// attempt and the next batch line runs. When it succeeds, as for KeyPilot in BatchLines, nothing
// after it is shown.
TEST(CommandProcessor, OwnProgramsThatCannotStartAreBadCommands) {
  Processor p;
  p.disk.put("QUIL.BAT", " QUILMAC A.SRC\r\n rem still here\r\n");
  p.host.own_programs_built = false;
  p.run("Quil\r");
  EXPECT_EQ(p.host.transcript,
            "C:\\KEYS>Quil\n\nC:\\KEYS> QUILMAC A.SRC\n<replaced by QUILMAC A.SRC>"
            "Bad command or file name\n\nC:\\KEYS> rem still here\n");
}

TEST(CommandProcessor, KeysTypedAfterTheCommandAreShownBeforeTheProcessIsReplaced) {
  Processor p;
  p.disk.put("QUIL.BAT", quil_bat);
  // The keys after the first return would vanish with the process, so they must be shown before
  // the replacement mark. "dir" is only echoed: no "Bad command" line follows it.
  p.run("Quil \rdir\r");
  EXPECT_TRUE(
      p.host.transcript.ends_with("\nC:\\KEYS> QUILMAC MYKEYS.SRC\nC:\\KEYS>dir\n"
                                  "<replaced by QUILMAC MYKEYS.SRC>"))
      << p.host.transcript;
}

TEST(CommandProcessor, ASignalEndsTheRoundTripAtPauseAtAProgramOrBetweenLines) {
  struct Case {
    const char* name;
    std::function<void(Processor&)> arrange;
    int signal;
    const char* last_shown;
  };
  const Case cases[] = {
      {"at PAUSE, the line ended", [](Processor& p) { p.host.signal_at_key = SIGINT; }, SIGINT,
       "Press any key to continue . . .<key>\n"},
      {"a program ended by Ctrl-C",
       [](Processor& p) {
         // 130 is the usual shell status for an end by SIGINT, 128 + 2. The signal takes
         // precedence over the status, since no "ended with exit status" line may follow the run.
         p.result_of_runs = {true, 130, SIGINT};
       },
       SIGINT, "<ran BINDGEN /dos/c/MYKEYS.SRC /dos/c/MYKEYS.DEF>\n"},
      {"a signal that came while a program ran",
       [](Processor& p) { p.on_run = [&p] { p.host.arrived_signal = SIGTERM; }; }, SIGTERM,
       "<ran BINDGEN /dos/c/MYKEYS.SRC /dos/c/MYKEYS.DEF>\n"},
  };
  for (const auto& c : cases) {
    Processor p;
    p.disk.put("QUIL.BAT", quil_bat);
    c.arrange(p);
    try {
      p.run("Quil \r");
      // Reached only when run returns normally, which means that the signal was swallowed.
      ADD_FAILURE() << c.name << ": not interrupted";
    } catch (const Interrupted& interrupted) {
      EXPECT_EQ(interrupted.signal, c.signal) << c.name;
    }
    // Matching the end of the transcript proves that no further batch line was shown after the
    // signal.
    EXPECT_TRUE(p.host.transcript.ends_with(c.last_shown)) << c.name << "\n" << p.host.transcript;
  }
}

TEST(CommandProcessor, ABatchFileThatCannotBeReadIsAnError) {
  MemoryDisk disk;
  disk.put("QUIL.BAT", quil_bat);
  // The file is still found but its reading fails, so this must throw and not turn into "Bad
  // command or file name". The message names the file as typed with the extension added, Quil.BAT.
  disk.set_read_fault(true);
  RecordingShell shell;
  RecordingHost host;
  platform::CommandProcessor processor{disk, shell, host};
  try {
    processor.run_type_ahead(testing_support::keys::text("Quil \r"));
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Quil.BAT"), std::string::npos) << error.what();
  }
  EXPECT_TRUE(shell.runs.empty());
}

TEST(CommandProcessor, KeysLeftAfterAQuitAreShownAndNeverRun) {
  Processor p;
  p.disk.put("QUIL.BAT", quil_bat);
  // Each carriage return ends a shown line, and the unfinished rest, "R A.DEF", gets a prompt and
  // a line end too. With no keys nothing is written, not even a prompt.
  p.processor.show_pending(testing_support::keys::text("Quil \rR A.DEF"));
  EXPECT_EQ(p.host.transcript, "C:\\KEYS>Quil \nC:\\KEYS>R A.DEF\n");
  EXPECT_TRUE(p.shell.runs.empty());

  p.host.transcript.clear();
  p.processor.show_pending({});
  EXPECT_EQ(p.host.transcript, "");
}

TEST(TypedText, TakesTheASCIIOfEachKeyAndLeavesExtendedKeysOut) {
  using namespace testing_support::keys;
  // Two extended keys are put in the middle of a name to show that they vanish without leaving a
  // gap. The carriage return and the text behind it are kept, as the processor splits lines on it.
  auto typed = text("R ");
  typed.push_back(f(1));
  typed.push_back(up());
  const auto tail = text("KEYS.DEF \rnext");
  typed.insert(typed.end(), tail.begin(), tail.end());
  EXPECT_EQ(platform::typed_text(typed), "R KEYS.DEF \rnext");
  EXPECT_EQ(platform::typed_text({}), "");
}

}  // namespace
