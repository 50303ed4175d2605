/*
 * Gathers what a program does with its command line before it opens a screen: answering a lone
 * standard option, or joining its arguments into one string. Nothing is kept between calls.
 */
#include "programs/program_options.h"

#include <unistd.h>

#include <string_view>

#include "platform/write_all.h"

namespace programs {

std::string command_tail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

std::string version_text(const ProgramDescription& program) {
  auto text = std::string(program.name) + " (Quillborne keyboard suite) " KEYSUITE_VERSION "\n";
  if (!program.screen_version.empty())
    text += "Its screens show " + std::string(program.screen_version) + ".\n";
  return text;
}

std::optional<int> answer_standard_option(int argc, char** argv,
                                          const ProgramDescription& program) {
  // The count includes the program's name, so "quilmac --help" has 2 and is looked at, while
  // "quilmac --help x" has 3 and is left to the program.
  if (argc != 2) return std::nullopt;
  const std::string_view option = argv[1];
  std::string text;
  if (option == "--help")
    text = program.help;
  else if (option == "--version")
    text = version_text(program);
  else
    return std::nullopt;
  return platform::write_all(STDOUT_FILENO, text) ? 0 : 1;
}

}  // namespace programs
