/*
 * Runs a program on the terminal and turns its ending into an exit status. The program first works
 * on a TerminalMachine, whose unread keys are collected before it is destroyed; then a command
 * processor runs or shows those keys on the restored terminal. The variant for unsaved work wraps
 * this same path and holds its report back until the path has returned.
 */
#include "programs/terminal_machine.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/command_processor.h"
#include "platform/posix_command_host.h"

namespace programs {

namespace {

struct ProgramRun {
  platform::ProgramEnd end;
  std::vector<platform::Keystroke> type_ahead;
};

// The terminal is given back when this returns or throws.
ProgramRun run_until_it_ends(const Program& program) {
  TerminalMachine terminal;
  const auto end = program(terminal.machine());
  // The keys must be taken here: the result is built before the destructor of the terminal runs,
  // and afterwards the keyboard is gone.
  return {end, terminal.take_type_ahead()};
}

void hand_to_command_processor(const ProgramRun& run) {
  platform::PosixDisk disk(platform::DriveMap::from_environment());
  platform::PosixCommandHost host(disk.drives());
  platform::CommandProcessor processor(disk, host.programs(), host);
  // Only a command line the program handed over runs: keys a user typed ahead of a quit
  // never start anything.
  if (run.end == platform::ProgramEnd::hand_off)
    processor.run_type_ahead(run.type_ahead);
  else
    processor.show_pending(run.type_ahead);
}

}  // namespace

// Members are built in the header's order, so session_ exists before printer_ and shell_ take its
// signals and machine_ refers to the rest. Destruction runs backwards, which keeps session_ alive
// longest.
TerminalMachine::TerminalMachine()
    : disk_(platform::DriveMap::from_environment(), platform::spare_folders_from_environment()),
      printer_(platform::PosixPrinter::from_environment(platform::process_environment,
                                                        &session_.signals())),
      shell_([this] { session_.suspend(); }, [this] { session_.resume(); },
             platform::process_environment, [this] { session_.present(); }, &session_.signals()),
      machine_{session_.video(), session_.keyboard(), session_.clock(), disk_, printer_, shell_} {}

std::vector<platform::Keystroke> TerminalMachine::take_type_ahead() {
  return session_.keyboard().take_type_ahead();
}

int run_on_terminal(const char* program_name, const Program& program) {
  try {
    hand_to_command_processor(run_until_it_ends(program));
    return static_cast<int>(ExitStatus::ok);
  } catch (const platform::Interrupted& interrupted) {
    // An end by SIGTERM, signal 15, gives 128 + 15 = 143.
    return static_cast<int>(ExitStatus::signalled) + interrupted.signal;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", program_name, error.what());
  }
  return static_cast<int>(ExitStatus::failed);
}

int run_keeping_work_on_terminal(const char* program_name, const ProgramKeepingWork& program) {
  // Stays empty unless the program calls the note, so an ordinary end prints nothing extra.
  std::optional<std::string> report;
  const int status = run_on_terminal(program_name, [&](platform::Machine& machine) {
    return program(machine, [&](const language::EmergencyCopy& copy) {
      report = language::emergency_copy_report(copy);
    });
  });
  if (report) std::fprintf(stderr, "%s: %s\n", program_name, report->c_str());
  return status;
}

}  // namespace programs
