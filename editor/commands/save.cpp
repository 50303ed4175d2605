#include "editor/commands/save.h"

#include <array>
#include <string>
#include <vector>

#include "console/line_list.h"
#include "console/services.h"
#include "editor/commands/compile_hand_off.h"
#include "editor/commands/file_name_prompt.h"
#include "editor/text_lines.h"
#include "language/source_file.h"

namespace editor::commands {

namespace {

constexpr std::array<PanelText, 3> save_panel = {{
    {23, confirm_or_abort_hint},
    {21, "Enter file name to save"},
    {19, "Enter file name with the Extension  .SRC"},
}};

constexpr int message_column = 25;
constexpr std::string_view wrong_extension_message = "Incorrect Extension - must be SRC";
constexpr std::string_view overwrite_question = "File Exists, Over write (Y/N) ";
constexpr std::string_view batch_failed_message =
    " Saved, but QUIL.BAT could not be written: the compile did not start.";

bool has_source_extension(std::string_view name) {
  return name.find('.') != std::string_view::npos && name.ends_with("SRC");
}

std::string write_failure_message(platform::DiskStatus status) {
  using platform::DiskStatus;
  switch (status) {
    case DiskStatus::disk_full:
      return "Disc full: the file was not saved";
    case DiskStatus::write_protected:
      return "File is read-only or the name is a folder: not saved";
    case DiskStatus::not_ready:
      return "Disc not ready for write: the file was not saved";
    case DiskStatus::not_found:
      return "No such folder: the file was not saved";
    case DiskStatus::invalid_name:
      return "This name cannot be used: the file was not saved";
    case DiskStatus::no_current_folder:
      return "The current folder no longer exists: not saved";
    default:
      return "Disc error: the file was not saved";
  }
}

bool same_file(platform::Disk& disk, std::string_view a, std::string_view b) {
  const auto path_a = disk.host_path(a);
  const auto path_b = disk.host_path(b);
  if (path_a && path_b) return *path_a == *path_b;
  return a == b;
}

// The load of this file was cut at the buffer's size, so saving onto it drops lines.
const TruncatedLoad* cut_load_of(CommandContext& context, std::string_view name) {
  const auto& cut = context.document.truncated_load;
  if (!cut || !same_file(context.machine.disk, cut->file_name, name)) return nullptr;
  return &*cut;
}

// What saving over the file whose load was cut would lose: its start alone was read, lines
// past the buffer were not loaded, or lines were loaded only up to the disk's longest line.
std::string lost_lines_question(const TruncatedLoad& cut) {
  if (cut.read_in_part) return "Only its start was loaded; the rest would be lost. Save (Y/N) ";
  if (cut.lines_in_file == max_lines + 1)
    return "1 line was not loaded and would be lost. Save (Y/N) ";
  if (cut.lines_in_file > max_lines)
    return std::to_string(cut.lines_in_file - max_lines) +
           " lines were not loaded and would be lost. Save (Y/N) ";
  if (cut.lines_cut == 1) return "1 line was loaded only in part and would be cut. Save (Y/N) ";
  return std::to_string(cut.lines_cut) +
         " lines were loaded only in part and would be cut. Save (Y/N) ";
}

// The question before an existing file is replaced: whether to overwrite it, or, when it is
// the file whose load was cut, whether to lose the lines that were not loaded.
bool may_replace(CommandContext& context, std::string_view name) {
  if (const auto* cut = cut_load_of(context, name))
    return answered_yes(context, lost_lines_question(*cut));
  return answered_yes(context, overwrite_question);
}

// Once the file is written: what Save does to the buffer and the name it keeps.
void note_saved(CommandContext& context, const std::string& name) {
  auto& document = context.document;
  auto& text = document.text;
  const int last = console::last_nonempty_line(text.lines, max_lines);
  for (int k = 1; k <= last; ++k) blank_inner_marks(text.lines[k]);
  if (cut_load_of(context, name)) document.truncated_load.reset();
  document.current_file_name = name;
  document.modified = false;
}

}  // namespace

CommandEnd save(CommandContext& context) {
  const auto& attributes = context.modes.attributes;
  auto& m = context.machine;
  open_file_name_panel(context, save_panel);
  FileNameField field(context.document.current_file_name);
  for (;;) {
    const auto name = field.edit(context);
    if (!name) return CommandEnd::common_exit;
    if (!has_source_extension(*name)) {
      show_message(context, wrong_extension_message, message_column, attributes.text);
      continue;
    }
    blank_message_row(context);
    if (console::file_exists(m, *name) && !may_replace(context, *name))
      return CommandEnd::common_exit;

    const auto written =
        language::write_source(m.disk, *name, lines_as_saved(context.document.text));
    if (written != platform::DiskStatus::ok) {
      show_message(context, write_failure_message(written), message_column, attributes.error);
      continue;
    }
    note_saved(context, *name);
    if (write_batch_file(m.disk, *name) != platform::DiskStatus::ok) {
      context.bar_message.show_after_redraw(std::string(batch_failed_message));
      return CommandEnd::common_exit;
    }
    type_batch_command_ahead(m);
    return CommandEnd::hand_off;
  }
}

}  // namespace editor::commands
