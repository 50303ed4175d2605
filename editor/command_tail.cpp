#include "editor/command_tail.h"

namespace editor {

std::string command_line_name(std::string_view command_tail) {
  const auto first = command_tail.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = command_tail.find_last_not_of(' ');
  std::string name(command_tail.substr(first, last - first + 1));
  for (auto& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '/') c = '\\';
  }
  return name;
}

}  // namespace editor
