/*
 * Builds the batch file's lines from a source name, writes them to the disk and queues the command
 * that starts them.
 */
#include "editor/commands/compile_hand_off.h"

#include "console/services.h"

namespace editor::commands {

std::string compiled_name(std::string_view source_name) {
  // The size is unsigned, so a name under three characters would wrap the subtraction; PAD.SRC
  // keeps its first four characters and becomes PAD.DEF.
  const auto kept = source_name.size() < 3 ? 0 : source_name.size() - 3;
  return std::string(source_name.substr(0, kept)) + "DEF";
}

std::vector<std::string> batch_file_lines(std::string_view source_name) {
  const std::string source(source_name);
  return {
      " BINDGEN " + source + " " + compiled_name(source),
      " rem '*** Note any errors now, then press ENTER ***",
      " PAUSE",
      " QUILMAC " + source,
  };
}

platform::DiskStatus write_batch_file(platform::Disk& disk, std::string_view source_name) {
  return disk.write_lines(batch_file_name, batch_file_lines(source_name));
}

void type_batch_command_ahead(platform::Machine& m) {
  console::stuff_keyboard(m, batch_command);
}

}  // namespace editor::commands
