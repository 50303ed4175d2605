/*
 * Turns a command tail into a file name by trimming it into a copy, then rewriting that copy in
 * place.
 */
#include "editor/command_tail.h"

#include "language/line_form.h"
#include "platform/ascii.h"

namespace editor {

std::string command_line_name(std::string_view command_tail) {
  std::string name(language::trim_blanks(command_tail));
  for (auto& c : name) {
    c = platform::upper_ascii(c);
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace editor
