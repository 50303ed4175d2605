#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform {

struct RunResult {
  bool started = false;  // false when the program could not be found or started
  int exit_status = -1;  // its exit status, or 128 plus the number of the signal that ended it
  int signal = 0;        // the signal that ended it; 0 when it exited
};

// How a program that ran came to its end, to follow its name: "ended with exit status 3", or
// "was ended by signal 9 (Killed)" with the signal's description.
std::string how_it_ended(const RunResult& run);

// How a program's run ends: it quit, or it left keystrokes typed ahead for the command
// interpreter to read as the next command line.
enum class ProgramEnd {
  quit,
  hand_off,
};

// Takes a program's output, in code page 437, piece by piece as it comes.
using ProgramOutput = std::function<void(std::string_view text)>;

// The DOS command interpreter, as far as the programs meet it.
class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Runs a program with this argument vector (argv[0] is the program name) and waits for it.
  // Never a shell string: no argument can become a command.
  virtual RunResult run(const std::vector<std::string>& argv) = 0;
  // Runs a program as `run` does, with nothing to read, while the running program keeps the
  // screen: what the program writes to its standard output and standard error goes to
  // `output` instead.
  virtual RunResult run_with_output(const std::vector<std::string>& argv,
                                    const ProgramOutput& output) = 0;
  // The keystrokes left typed ahead when the program ends: the user's next command.
  virtual void receive_type_ahead(std::vector<Keystroke> keys) = 0;
};

}  // namespace platform
