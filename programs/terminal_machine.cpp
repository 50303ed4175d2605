#include "programs/terminal_machine.h"

#include <cstdio>
#include <exception>

namespace programs {

TerminalMachine::TerminalMachine()
    : disk_(platform::DriveMap::from_environment()),
      printer_(platform::PosixPrinter::from_environment()),
      shell_([this] { session_.suspend(); }, [this] { session_.resume(); }),
      machine_{session_.video(), session_.keyboard(), session_.clock(), disk_, printer_, shell_} {}

void TerminalMachine::hand_over_type_ahead() {
  shell_.receive_type_ahead(session_.keyboard().take_type_ahead());
}

int run_on_terminal(const char* program_name,
                    const std::function<void(platform::Machine&)>& program) {
  try {
    TerminalMachine terminal;
    program(terminal.machine());
    terminal.hand_over_type_ahead();
    return static_cast<int>(ExitStatus::ok);
  } catch (const platform::Interrupted& interrupted) {
    return static_cast<int>(ExitStatus::signalled) + interrupted.signal;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.what());
  }
  return static_cast<int>(ExitStatus::failed);
}

}  // namespace programs
