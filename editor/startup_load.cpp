/*
 * Loads a named file into the line buffer and words the one message that tells how it went. The
 * name is checked first, then the disk is read, and only a successful read reaches the step that
 * empties the text, so a failed load leaves the text alone. The outcome travels in a StartupLoad,
 * from which the message is later chosen without touching the disk again.
 */
#include "editor/startup_load.h"

#include <algorithm>
#include <cstddef>

#include "console/line_list.h"
#include "console/services.h"
#include "language/line_form.h"
#include "language/source_file.h"
#include "platform/video.h"

namespace editor {

namespace {

using platform::DiskStatus;

// Fits in an int, so a larger size_t count is capped before the cast and cannot turn negative.
constexpr std::size_t most_lines_counted = std::size_t{1} << 30;

// The drive a name is on: its first character when a colon follows, else the current drive.
std::string_view drive_of(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' ? name.substr(0, 1) : std::string_view();
}

// Why a name cannot be loaded before the disk is asked: not a DOS name, or a drive that
// cannot be read.
std::optional<DiskStatus> unloadable(platform::Machine& m, std::string_view name) {
  // Trimming comes first so that the colon is looked for in the right place: "  b:x" gives drive
  // "b", where the untrimmed name would give none.
  const auto trimmed = language::trim_blanks(name);
  if (!console::valid_file_name(trimmed)) return DiskStatus::invalid_name;
  if (!console::drive_readable(m, drive_of(trimmed))) return DiskStatus::not_ready;
  return std::nullopt;
}

int as_count(std::size_t lines) {
  return static_cast<int>(std::min(lines, most_lines_counted));
}

std::string_view why_not_read(DiskStatus status) {
  switch (status) {
    case DiskStatus::invalid_name:
      return "it is not a DOS file name";
    case DiskStatus::not_ready:
      return "its drive is not ready";
    case DiskStatus::write_protected:
      return "no permission to read it";
    case DiskStatus::not_a_file:
      return "it is not a file";
    case DiskStatus::io_error:
      return "read error";
    default:
      return platform::describe(status);
  }
}

std::string failure_message(const FailedLoad& failed) {
  const auto reason = failed.status == DiskStatus::not_found
                          ? std::string(" does not exist: the buffer is empty.")
                          : " cannot be loaded: " + std::string(why_not_read(failed.status)) + ".";
  const auto message = " " + failed.file_name + reason;
  // The message has to fit one screen row; when the name makes it too long, " The file" stands in
  // for the name and the reason is kept whole.
  return message.size() <= static_cast<std::size_t>(platform::Video::columns)
             ? message
             : " The file" + reason;
}

}  // namespace

std::optional<TruncatedLoad> take_into_text(Text& text, std::string_view name,
                                            language::SourceFile file, std::string_view mark) {
  text.clear();
  const std::size_t count = std::min<std::size_t>(file.lines.size(), max_lines);
  // Buffer lines count from 1 and file lines from 0, hence k + 1; entry 0 gets no file line.
  for (std::size_t k = 0; k < count; ++k) text.lines[k + 1] = std::move(file.lines[k]) += mark;
  text.last_line = console::last_nonempty_line(text.lines, max_lines);

  // Lines held plus lines left out: 2000 held and 500 left out make 2500, which is over max_lines
  // and so reported as truncated.
  const int in_file = as_count(file.lines.size() + file.lines_left_out);
  const int cut = as_count(file.lines_cut);
  if (in_file <= max_lines && cut == 0 && !file.read_in_part) return std::nullopt;
  return TruncatedLoad{std::string(name), in_file, cut, file.read_in_part};
}

StartupLoad load_command_line_file(platform::Machine& m, std::string_view name, Text& text) {
  if (name.empty()) return {};
  StartupLoad result;
  if (const auto why = unloadable(m, name)) {
    result.failed = FailedLoad{std::string(name), *why};
    return result;
  }
  auto file = language::read_source(m.disk, name, max_lines);
  if (file.status != DiskStatus::ok) {
    result.failed = FailedLoad{std::string(name), file.status};
    return result;
  }

  result.loaded = true;
  result.current_file_name = std::string(name);
  // The file is moved from here, so its lines must not be used afterwards.
  result.truncated = take_into_text(text, name, std::move(file), std::string(1, line_end_mark));
  return result;
}

std::string truncation_message(const TruncatedLoad& truncated) {
  // Only the first matching loss is told: a file of 2500 lines with 3 of them cut reports just the
  // line count.
  if (truncated.read_in_part)
    return " The file is larger than " + std::to_string(platform::most_bytes_read >> 20) +
           " MB: only its start is loaded.";
  if (truncated.lines_in_file > max_lines)
    return " " + std::to_string(truncated.lines_in_file) +
           " lines in the file: only the first 2000 are loaded.";
  const auto longest = std::to_string(platform::longest_kept_line);
  if (truncated.lines_cut == 1)
    return " 1 line longer than " + longest + " characters: only its first " + longest +
           " are loaded.";
  return " " + std::to_string(truncated.lines_cut) + " lines longer than " + longest +
         " characters: only their first " + longest + " are loaded.";
}

std::optional<std::string> startup_message(const StartupLoad& load) {
  // An empty file name sets neither member, so it gives no message.
  if (load.failed) return failure_message(*load.failed);
  if (load.truncated) return truncation_message(*load.truncated);
  return std::nullopt;
}

}  // namespace editor
