#include "editor/command_tail.h"

#include "language/line_form.h"

namespace editor {

std::string command_line_name(std::string_view command_tail) {
  std::string name(language::trim_blanks(command_tail));
  for (auto& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace editor
