#pragma once

#include <string>
#include <string_view>

namespace editor {

// The command-line name: the command tail without blanks at either end, letters a to z in
// upper case, and '/' read as the DOS separator '\' so that a POSIX path names the same file.
std::string command_line_name(std::string_view command_tail);

}  // namespace editor
