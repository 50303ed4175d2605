#include "editor/startup_load.h"

#include <algorithm>

#include "console/services.h"
#include "language/line_form.h"

namespace editor {

namespace {

// The drive a name is on: its first character when a colon follows, else the current drive.
std::string_view drive_of(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? name.substr(0, 1) : std::string_view();
}

bool loadable(platform::Machine& m, std::string_view name) {
  if (!console::file_exists(m, name)) return false;
  const auto trimmed = language::trim_blanks(name);
  if (!console::valid_file_name(trimmed)) return false;
  if (!console::drive_ready(m, drive_of(trimmed))) return false;
  return console::file_exists(m, name);
}

void empty_text(Text& text) {
  for (auto& line : text.lines) line.clear();
  text.last_line = 0;
}

}  // namespace

StartupLoad load_command_line_file(platform::Machine& m, std::string_view name, Text& text) {
  if (name.empty() || !loadable(m, name)) return {};
  auto file = m.disk.read_lines(name);
  if (file.status != platform::DiskStatus::ok) {
    StartupLoad failed;
    failed.read_failed = true;
    return failed;
  }

  auto& lines = file.lines;
  if (!lines.empty() && language::is_terminator(lines.back())) lines.pop_back();

  StartupLoad result;
  result.loaded = true;
  result.current_file_name = std::string(name);
  const int in_file = static_cast<int>(std::min<std::size_t>(lines.size(), 1u << 30));
  if (in_file > max_lines) result.truncated = TruncatedLoad{std::string(name), in_file};

  empty_text(text);
  const int count = std::min(in_file, max_lines);
  for (int k = 0; k < count; ++k) {
    text.lines[k + 1] = std::move(lines[k]);
    text.lines[k + 1] += line_end_mark;
  }
  return result;
}

std::string truncation_message(const TruncatedLoad& truncated) {
  return " " + std::to_string(truncated.lines_in_file) +
         " lines in the file: only the first 2000 are loaded.";
}

}  // namespace editor
