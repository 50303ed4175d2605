#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/environment.h"
#include "platform/keyboard.h"
#include "platform/signal_pipe.h"

namespace platform {

// Runs programs found on PATH (as `environment` has it) with an argument vector and waits for
// them. The hooks run around every run on the terminal: `before_run` before the program starts
// (a terminal suspends itself), `after_run` after it ends or fails to start (the terminal
// resumes). A run with its output taken leaves the terminal alone and calls `after_output`
// after output has been handed on (the terminal shows the screen), a few times a second at
// most while the output streams.
// With the signal pipe, each program runs as a ChildProgram (on the terminal of standard input
// when its output is not taken), so that an ending signal ends it too.
class PosixCommandInterpreter : public CommandInterpreter {
 public:
  using Hook = std::function<void()>;

  explicit PosixCommandInterpreter(Hook before_run = {}, Hook after_run = {},
                                   EnvironmentLookup environment = process_environment,
                                   Hook after_output = {}, SignalPipe* signals = nullptr);

  RunResult run(const std::vector<std::string>& argv) override;
  RunResult run_with_output(const std::vector<std::string>& argv,
                            const ProgramOutput& output) override;
  void receive_type_ahead(std::vector<Keystroke> keys) override;

  // The keystrokes received at the end of the program, as they came.
  const std::vector<Keystroke>& type_ahead() const { return type_ahead_; }

 private:
  // Where the program argv names is, found on PATH.
  std::optional<std::string> program_path(const std::vector<std::string>& argv) const;
  RunResult start_and_wait(const std::vector<std::string>& argv);

  Hook before_run_;
  Hook after_run_;
  Hook after_output_;
  EnvironmentLookup environment_;
  SignalPipe* signals_;
  std::vector<Keystroke> type_ahead_;
};

}  // namespace platform
