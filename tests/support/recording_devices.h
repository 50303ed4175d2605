#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/command_processor.h"
#include "platform/printer.h"

namespace testing_support {

// A printer that records what it is sent; a form feed is recorded as the line "\f".
class RecordingPrinter : public platform::Printer {
 public:
  bool print_line(std::string_view line) override {
    if (on_line) on_line(line);
    if (failing_) return false;
    lines.emplace_back(line);
    return true;
  }
  bool form_feed() override {
    if (failing_) return false;
    lines.emplace_back("\f");
    return true;
  }
  bool finish() override {
    ++finishes;
    return !failing_ && !finish_failing_;
  }
  // Every call fails, as with no printer at all.
  void set_failing(bool failing) { failing_ = failing; }
  // Lines are taken but handing them over fails, as with a spooler that reports an error.
  void set_finish_failing(bool failing) { finish_failing_ = failing; }

  std::vector<std::string> lines;
  int finishes = 0;
  // Called with each line as it is sent, so that a test can look at the screen while printing.
  std::function<void(std::string_view)> on_line;

 private:
  bool failing_ = false;
  bool finish_failing_ = false;
};

// A command interpreter that records the argument vectors it is asked to run and the
// type-ahead it receives. A test may give it a behaviour for each run and the output that a
// run with its output taken writes.
class RecordingShell : public platform::CommandInterpreter {
 public:
  platform::RunResult run(const std::vector<std::string>& argv) override {
    runs.push_back(argv);
    if (on_run) return on_run(argv);
    return {true, 0};
  }
  // Hands the pieces of `output_pieces` on before the run ends as `run` would.
  platform::RunResult run_with_output(const std::vector<std::string>& argv,
                                      const platform::ProgramOutput& output) override {
    ++runs_with_output;
    for (const auto& piece : output_pieces) output(piece);
    return run(argv);
  }
  void receive_type_ahead(std::vector<platform::Keystroke> keys) override {
    type_ahead = std::move(keys);
    received_type_ahead = true;
  }

  std::vector<std::vector<std::string>> runs;
  int runs_with_output = 0;
  // What a program run with its output taken writes, piece by piece, in code page 437.
  std::vector<std::string> output_pieces;
  std::vector<platform::Keystroke> type_ahead;
  bool received_type_ahead = false;
  std::function<platform::RunResult(const std::vector<std::string>&)> on_run;
};

// A host for the command processor that keeps what it shows and the program it would replace
// the process with; PAUSE takes a key at once and no break ever comes.
class RecordingCommandHost : public platform::CommandHost {
 public:
  void write(std::string_view text) override { shown += text; }
  void wait_for_key(std::string_view prompt) override { shown += prompt; }
  void check_break() override {}
  std::string current_directory() override { return "C:\\"; }
  bool replace_process(std::string_view name, const std::vector<std::string>& arguments) override {
    replaced_by = std::string(name);
    for (const auto& argument : arguments) replaced_by += " " + argument;
    return true;
  }

  std::string shown;
  std::string replaced_by;  // the program and its arguments, joined by blanks
};

}  // namespace testing_support
