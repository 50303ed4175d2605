#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/text_state.h"
#include "language/source_file.h"
#include "platform/disk.h"
#include "platform/machine.h"

namespace editor {

// A file that did not fit the buffer: only its first max_lines lines were loaded, some of its
// lines were longer than platform::longest_kept_line and only their starts were loaded, or the
// file was larger than platform::most_bytes_read and only its start was read.
// Saving the buffer onto this file would drop the rest, so Save must warn and ask for
// confirmation before it writes a file of this name.
struct TruncatedLoad {
  std::string file_name;
  int lines_in_file = 0;  // not counting a final terminator line
  int lines_cut = 0;      // loaded lines whose ends were dropped
  bool read_in_part = false;
};

// A file that could not be loaded: not there, a name that is no DOS name, a drive that is not
// ready, no permission to read it, not a file (a folder or a device), or a read error.
struct FailedLoad {
  std::string file_name;
  platform::DiskStatus status = platform::DiskStatus::io_error;
};

struct StartupLoad {
  bool loaded = false;
  std::string current_file_name;  // empty unless loaded
  std::optional<TruncatedLoad> truncated;
  std::optional<FailedLoad> failed;
};

// Loads the file named on the command line into the text, each line followed by the line-end
// mark. A last line that is the ENDMACROS terminator is not loaded. A file that cannot be
// loaded, for whatever reason, leaves the text as it was and is reported in `failed`.
StartupLoad load_command_line_file(platform::Machine& m, std::string_view name, Text& text);

// Empties the text and puts the file's lines into lines 1, 2, 3 ..., each followed by `mark`;
// what did not fit (more lines than the buffer holds, lines cut short) is returned.
std::optional<TruncatedLoad> take_into_text(Text& text, std::string_view name,
                                            language::SourceFile file, std::string_view mark);

// What row 24 says about a cut load: how many lines the file has, or how many lines lost
// their ends.
std::string truncation_message(const TruncatedLoad& truncated);

// What row 24 says after the start-up load: that the file was cut, could not be loaded or is
// not there; nothing when it loaded whole or no file was named.
std::optional<std::string> startup_message(const StartupLoad& load);

}  // namespace editor
