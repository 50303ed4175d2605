#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace programs {

// What the standard options tell of a program.
struct ProgramDescription {
  const char* name;  // as the command is typed: "quilmac"
  const char* help;  // the text --help shows, ending in a line end
  // The version the program's own screens show ("Version 2.0"), when they show one.
  std::string_view screen_version = {};
};

// What --version shows: the suite's version, and the screens' own when there is one.
std::string version_text(const ProgramDescription& program);

// The arguments after the program's name joined by blanks: its DOS command tail.
std::string command_tail(int argc, char** argv);

// When the command tail is exactly "--help" or "--version", writes the help or the version
// to standard output and gives the exit status; every other command tail, these words among
// others included, is the program's own, and gives nothing.
std::optional<int> answer_standard_option(int argc, char** argv, const ProgramDescription& program);

}  // namespace programs
