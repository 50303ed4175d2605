#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/text_state.h"
#include "platform/machine.h"

namespace editor {

// A file that held more lines than the buffer: only its first max_lines lines were loaded.
// Saving the buffer onto this file would drop the rest, so Save must warn and ask for
// confirmation before it writes a file of this name.
struct TruncatedLoad {
  std::string file_name;
  int lines_in_file = 0;  // not counting a final terminator line
};

struct StartupLoad {
  bool loaded = false;
  std::string current_file_name;  // empty unless loaded
  std::optional<TruncatedLoad> truncated;
  bool read_failed = false;  // the file was found but could not be read
};

// Loads the file named on the command line into the text, each line followed by the line-end
// mark. A last line that is the ENDMACROS terminator is not loaded. A missing file, an
// invalid name or a drive that is not ready leave the text as it was.
StartupLoad load_command_line_file(platform::Machine& m, std::string_view name, Text& text);

// What row 24 says about a cut load: how many lines the file has.
std::string truncation_message(const TruncatedLoad& truncated);

}  // namespace editor
