#pragma once

#include <functional>
#include <vector>

#include "language/emergency_copy.h"
#include "platform/machine.h"
#include "platform/posix_command_interpreter.h"
#include "platform/posix_disk.h"
#include "platform/posix_printer.h"
#include "platform/terminal/terminal_session.h"

namespace programs {

// The PC on this process's terminal and the host's files, printer and programs. Building it
// takes over the terminal; destroying it gives the terminal back as it was.
class TerminalMachine {
 public:
  TerminalMachine();
  TerminalMachine(const TerminalMachine&) = delete;
  TerminalMachine& operator=(const TerminalMachine&) = delete;
  ~TerminalMachine() = default;

  platform::Machine& machine() { return machine_; }
  // Everything left typed ahead, taken out of the keyboard: what the command interpreter
  // reads once the program has ended.
  std::vector<platform::Keystroke> take_type_ahead();

 private:
  terminal::TerminalSession session_;
  platform::PosixDisk disk_;
  platform::PosixPrinter printer_;
  platform::PosixCommandInterpreter shell_;
  platform::Machine machine_;
};

enum class ExitStatus : int {
  ok = 0,
  failed = 1,
  signalled = 128,  // plus the signal number
};

using Program = std::function<platform::ProgramEnd(platform::Machine&)>;

// Runs a program on the terminal machine, gives the terminal back, and then lets the command
// processor read what the program left typed ahead: the command line it handed over runs (a
// batch file, a program, or the suite's own programs again, replacing this process); keys
// left after a quit are only shown. Turns the ways all that can end into the process's exit
// status; the terminal is given back before any message is written.
int run_on_terminal(const char* program_name, const Program& program);

// A program that keeps an emergency copy of unsaved work when SIGHUP or SIGTERM ends it, told
// through the note it is given where the copy went.
using ProgramKeepingWork =
    std::function<platform::ProgramEnd(platform::Machine&, const language::EmergencyCopyNote&)>;

// Runs it as run_on_terminal does and, once the terminal is given back, says on standard error
// where the copy went (after a hang-up there may be no one to read it).
int run_keeping_work_on_terminal(const char* program_name, const ProgramKeepingWork& program);

}  // namespace programs
