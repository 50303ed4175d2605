// Every write a command makes fails in turn, with each reason a disk gives: each file is then
// as it was or whole as the command writes it, the user's text is still in the buffer, and the
// screen says what went wrong.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/command_processor.h"
#include "tests/editor/editor_run.h"

namespace editor::testing {
namespace {

using platform::DiskStatus;

const std::string keys_src = file_bytes({"ON f1 [ ]", "PRESS H I", "ENDMACROS"});
const std::string old_batch = file_bytes({" BINDGEN OLD.SRC OLD.DEF"});
const std::string old_settings = file_bytes({" 0 ", "8", "0", "6", "56"});

struct Flow {
  const char* label;
  std::function<void(EditorRun&)> keys;
  // What the screen says when write operation `step` (1 is the first) fails for `status`.
  std::function<std::string(int step, DiskStatus status)> message;
  friend void PrintTo(const Flow& f, std::ostream* os) { *os << f.label; }
};

std::string save_failure(DiskStatus status) {
  switch (status) {
    case DiskStatus::disk_full:
      return "Disc full: the file was not saved";
    case DiskStatus::write_protected:
      return "File is read-only or the name is a folder: not saved";
    default:
      return "Disc error: the file was not saved";
  }
}

// Configuration and Print first make sure the drive takes a file (a probe created and
// removed), then replace colrstat.mnu.
std::string settings_failure(int step, DiskStatus status) {
  if (step == 1) return "Disc not ready for write, check then press enter";
  if (step == 2) return "";  // the probe stays behind; the settings are still written
  return std::string("colrstat.mnu not saved (") + platform::describe(status) + "), press enter";
}

const Flow flows[] = {
    {"save",
     [](EditorRun& r) {
       r.type_text("X").type(keys::f(10)).type(name_entry("keys.src")).type(typed_line("Y"));
     },
     [](int step, DiskStatus status) {
       return step == 1 ? save_failure(status)
                        : " Saved, but QUIL.BAT could not be written: the compile did not start.";
     }},
    {"configuration", [](EditorRun& r) { r.type_text("X").type(keys::f(2)).type(typed_line("c")); },
     settings_failure},
    {"print",
     [](EditorRun& r) {
       r.type_text("X").type({keys::f(4), keys::enter(), keys::enter(), keys::enter()});
     },
     settings_failure},
};

const std::vector<std::string> files = {"KEYS.SRC", "QUIL.BAT", "COLRSTAT.MNU"};

struct Outcome {
  std::map<std::string, std::optional<std::string>> files;
  std::vector<std::string> text;
  int write_operations = 0;
};

class WriteFault : public ::testing::TestWithParam<Flow> {
 protected:
  void start(EditorRun& run) {
    run.disk().put("KEYS.SRC", keys_src);
    run.disk().put("QUIL.BAT", old_batch);
    run.disk().put("COLRSTAT.MNU", old_settings);
    GetParam().keys(run);
  }
  Outcome run_without_fault() {
    EditorRun run;
    start(run);
    run.run("keys.src");
    Outcome outcome{{}, run.lines(1, 3), run.disk().write_operations()};
    for (const auto& name : files) outcome.files[name] = run.disk().contents(name);
    return outcome;
  }
};

TEST_P(WriteFault, AtEveryStepLeavesEachFileOldOrWholeAndTheTextInTheBuffer) {
  const auto& flow = GetParam();
  const auto whole = run_without_fault();
  ASSERT_GT(whole.write_operations, 0);
  for (const auto status :
       {DiskStatus::disk_full, DiskStatus::write_protected, DiskStatus::io_error}) {
    for (int step = 1; step <= whole.write_operations; ++step) {
      SCOPED_TRACE(std::string(platform::describe(status)) + " at write " + std::to_string(step));
      EditorRun run;
      start(run);
      run.disk().fail_write(step, status);
      run.run("keys.src");

      EXPECT_EQ(run.lines(1, 3), whole.text) << "the user's text";
      const std::map<std::string, std::string> old_bytes = {
          {"KEYS.SRC", keys_src}, {"QUIL.BAT", old_batch}, {"COLRSTAT.MNU", old_settings}};
      for (const auto& [name, old] : old_bytes) {
        const auto now = run.disk().contents(name);
        EXPECT_TRUE(now == old || now == whole.files.at(name)) << name << ": " << now.value_or("");
      }
      const auto message = flow.message(step, status);
      EXPECT_NE(run.dump().find(message), std::string::npos) << message << "\n" << run.dump();
      EXPECT_NE(run.outcome(), std::optional(editor::Outcome::hand_off))
          << "nothing is handed on after a failed write";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, WriteFault, ::testing::ValuesIn(flows),
                         [](const auto& info) { return std::string(info.param.label); });

struct BindgenCase {
  const char* label;
  platform::RunResult result;
  const char* shown;  // what the round trip says of it
  bool editor_comes_back;
  friend void PrintTo(const BindgenCase& c, std::ostream* os) { *os << c.label; }
};

class BindgenFault : public ::testing::TestWithParam<BindgenCase> {};

// Save has written the file when BINDGEN runs: a BINDGEN that is missing, fails or is ended by
// a signal leaves the file as saved.
TEST_P(BindgenFault, LeavesTheSavedFileAsItWas) {
  const auto& c = GetParam();
  EditorRun run;
  run.disk().put("KEYS.SRC", keys_src);
  run.type_text("X").type(keys::f(10)).type(name_entry("keys.src")).type(typed_line("Y"));
  ASSERT_TRUE(run.run("keys.src"));
  const std::string saved = file_bytes({"XN f1 [ ]", "PRESS H I", "ENDMACROS"});
  ASSERT_EQ(run.disk().contents("KEYS.SRC"), saved);

  testing_support::RecordingShell programs;
  programs.on_run = [&](const std::vector<std::string>&) { return c.result; };
  testing_support::RecordingCommandHost host;
  platform::CommandProcessor processor(run.disk(), programs, host);
  const auto type_ahead = run.take_type_ahead();
  // An ending signal that reached BINDGEN reached the batch too; SIGKILL, sent to BINDGEN
  // alone, ends only it.
  if (c.result.signal != 0 && c.result.signal != SIGKILL) {
    EXPECT_THROW(processor.run_type_ahead(type_ahead), platform::Interrupted);
  } else {
    processor.run_type_ahead(type_ahead);
  }

  EXPECT_EQ(run.disk().contents("KEYS.SRC"), saved);
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].front(), "BINDGEN");
  EXPECT_NE(host.shown.find(c.shown), std::string::npos) << host.shown;
  EXPECT_EQ(host.replaced_by, c.editor_comes_back ? "QUILMAC KEYS.SRC" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BindgenFault,
    ::testing::Values(
        BindgenCase{"missing", {false, -1, 0}, "Bad command or file name", true},
        BindgenCase{"failing", {true, 3, 0}, "BINDGEN ended with exit status 3", true},
        BindgenCase{"killed",
                    {true, 128 + SIGKILL, SIGKILL},
                    "BINDGEN was ended by signal 9 (Killed)",
                    true},
        BindgenCase{
            "ended_by_sigterm", {true, 128 + SIGTERM, SIGTERM}, " BINDGEN KEYS.SRC", false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace editor::testing
