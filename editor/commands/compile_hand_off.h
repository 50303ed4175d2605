#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"

// What Save leaves for the command interpreter once the source file is written: the batch file
// QUIL.BAT, which runs BINDGEN on the file, pauses and starts QUILMAC on it again, and the
// command that runs it, typed ahead.
namespace editor::commands {

inline constexpr std::string_view batch_file_name = "QUIL.BAT";
// "Quil " and a carriage return.
inline constexpr std::string_view batch_command = "Quil \r";

// The source name with DEF in place of its last three characters.
std::string compiled_name(std::string_view source_name);

// The four lines of the batch file for a source name.
std::vector<std::string> batch_file_lines(std::string_view source_name);

// Writes the batch file in the current directory, in place of any file of its name.
platform::DiskStatus write_batch_file(platform::Disk& disk, std::string_view source_name);

// Puts the batch command into the type-ahead; whatever was typed ahead before is lost.
void type_batch_command_ahead(platform::Machine& m);

}  // namespace editor::commands
