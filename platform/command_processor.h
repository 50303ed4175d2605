#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/disk.h"
#include "platform/keyboard.h"

namespace platform {

// What the command processor needs besides the disk and the programs: a console for what it
// shows and for the key PAUSE waits for, a check for a break, the current directory for its
// prompt, and a way to hand its process to one of the suite's own programs.
class CommandHost {
 public:
  virtual ~CommandHost() = default;

  // Shows text; '\n' ends a line. Every other byte is content, never a control code.
  virtual void write(std::string_view text) = 0;
  // Shows `prompt` once a key can be taken (not echoed), then waits for one key and takes it.
  // Interrupted when a terminating signal comes first.
  virtual void wait_for_key(std::string_view prompt) = 0;
  // Interrupted when a terminating signal has arrived since the last look.
  virtual void check_break() = 0;
  // The DOS name of the current directory, such as C:\KEYS.
  virtual std::string current_directory() = 0;
  // Replaces this process with the suite's own program `name` (QUILMAC or KEYPILOT, in any
  // case) of this same build, with these arguments. The real host returns only when the
  // program cannot be started, with false; a host that only records the call returns true.
  virtual bool replace_process(std::string_view name,
                               const std::vector<std::string>& arguments) = 0;
};

// The typed-ahead keystrokes as text: the ASCII byte of each, a carriage return as '\r';
// extended keys (ASCII 0) carry no text and are left out.
std::string typed_text(std::span<const Keystroke> keys);

// The command interpreter that gets control when a program has ended, as DOS's did: it reads
// the keystrokes the program left typed ahead as the next command line. The first word of a
// line names an internal command (REM, PAUSE), one of the suite's own programs (QUILMAC,
// KEYPILOT), a batch file on the disk (QUIL finds QUIL.BAT) or a program found on PATH; the
// other words are its arguments, never read by a shell. A batch file runs line by line with
// echo on: the prompt and the line, then what it does.
class CommandProcessor {
 public:
  CommandProcessor(Disk& disk, CommandInterpreter& programs, CommandHost& host);

  // Runs the command line up to the first carriage return of the keys a program handed
  // over. Keystrokes without a carriage return, and those after it, are shown as the pending
  // command line and not run. Returns when the command has ended, whatever its own result;
  // does not return when it hands the process to QUILMAC or KEYPILOT. Throws Interrupted
  // when a terminating signal ends the run, std::runtime_error when a batch file named by
  // the command cannot be read.
  void run_type_ahead(std::span<const Keystroke> keys);
  // Shows keystrokes left typed ahead as the pending command line, running nothing.
  void show_pending(std::span<const Keystroke> keys);

 private:
  // Where a command line leads: on with the next line, into a batch file (which does not
  // return to the one that named it, as in DOS), or out of this process.
  struct Next {
    std::optional<std::string> batch_file;
    bool process_replaced = false;
  };

  Next run_command_line(std::string_view line);
  Next run_batch_file(const std::string& name);
  void pause();
  Next start_own_program(const std::vector<std::string>& words);
  void run_program(const std::vector<std::string>& words);
  std::optional<std::string> batch_file_named(std::string_view word);
  std::string prompt();
  void show_pending_text(std::string_view text);

  Disk& disk_;
  CommandInterpreter& programs_;
  CommandHost& host_;
  std::string pending_;
};

}  // namespace platform
