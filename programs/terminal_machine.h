#pragma once

#include <functional>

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

  platform::Machine& machine() { return machine_; }
  // Hands what is left typed ahead to the command interpreter, as a program's end does.
  void hand_over_type_ahead();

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

// Runs a program on the terminal machine and turns the ways it can end into the process's
// exit status. The terminal is given back before any message is written.
int run_on_terminal(const char* program_name,
                    const std::function<void(platform::Machine&)>& program);

}  // namespace programs
