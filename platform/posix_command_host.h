#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_processor.h"
#include "platform/dos_names.h"
#include "platform/posix_command_interpreter.h"
#include "platform/signal_pipe.h"
#include "platform/suite_programs.h"

namespace platform {

// The command processor's host on the terminal of standard input and output, once the
// program has given the terminal back: text goes to standard output, PAUSE takes one key in
// cbreak mode, terminating signals come through the signal pipe, and programs run by argument
// vector while Ctrl-C and Ctrl-\ belong to them, with the terminal's settings and input
// modes put back after each. Holds the signal pipe, so it cannot live beside a terminal session.
class PosixCommandHost : public CommandHost {
 public:
  explicit PosixCommandHost(const DriveMap& drives);
  PosixCommandHost(const PosixCommandHost&) = delete;
  PosixCommandHost& operator=(const PosixCommandHost&) = delete;
  ~PosixCommandHost() override = default;

  // The programs that command lines run, found on PATH.
  CommandInterpreter& programs() { return programs_; }

  void write(std::string_view text) override;
  void wait_for_key(std::string_view prompt) override;
  void check_break() override;
  std::string current_directory() override;
  bool replace_process(std::string_view name, const std::vector<std::string>& arguments) override;

 private:
  void enter_cbreak_mode();
  void restore_terminal_settings();
  // After a program: the input modes it may have left on (mouse reporting and the like) off.
  void reset_terminal_modes();
  // Takes the signals that have arrived: Interrupted for the first terminating one; true
  // when the process was continued after a stop (the shell may have set the terminal then).
  bool take_signals();

  const DriveMap& drives_;
  std::optional<termios> original_;
  SignalPipe signals_;
  PosixCommandInterpreter programs_;
};

}  // namespace platform
