/*
 * Replaces the buffer with a file the user names. Each round of the loop reads the file into a
 * separate SourceFile and checks it before the buffer is touched, so a refused name leaves the old
 * text in place. The field lives outside the loop and offers that name again. Only a good read
 * reaches take_into_buffer, which records the name and state and moves the lines in.
 */
#include "editor/commands/load.h"

#include <algorithm>
#include <array>
#include <string>

#include "console/line_list.h"
#include "console/screen.h"
#include "console/services.h"
#include "editor/commands/file_name_prompt.h"
#include "editor/startup_load.h"
#include "language/source_file.h"

namespace editor::commands {

namespace {

constexpr std::array<PanelText, 2> load_panel = {{
    {23, confirm_or_abort_hint},
    {21, "Enter file name to LOAD"},
}};

constexpr std::string_view not_ready_message = "Disc not ready for read, check then press enter";
constexpr int not_ready_column = 15;
constexpr std::string_view missing_file_question =
    "File does not Exists, Enter new file name (Y/N)  ";
constexpr std::string_view unreadable_message = "This file exists but cannot be read";
constexpr int unreadable_column = 25;

language::SourceFile read_definition_file(CommandContext& context, std::string_view name) {
  return language::read_source(context.machine.disk, name, max_lines);
}

void blank_text_window(CommandContext& context) {
  const auto& window = context.layout.window;
  console::clear_box(context.machine, window.top_row, window.left_column, window.bottom_row(),
                     window.right_column(), context.modes.text_attribute);
}

// The file's lines into lines 1, 2, 3 ... of the emptied buffer, as many as it holds.
void take_into_buffer(CommandContext& context, const std::string& name, language::SourceFile file) {
  auto& document = context.document;
  auto& text = document.text;
  blank_text_window(context);
  document.current_file_name = name;
  document.modified = false;

  // Assigned on every load, so a file that fits clears the mark left by an earlier cut one. Save
  // uses this mark to warn before it overwrites the same file.
  document.truncated_load =
      take_into_text(text, name, std::move(file), context.modes.line_end_mark);
  if (document.truncated_load)
    context.bar_message.show_after_redraw(truncation_message(*document.truncated_load));
}

}  // namespace

CommandEnd load(CommandContext& context) {
  const auto& attributes = context.modes.attributes;
  open_file_name_panel(context, load_panel);
  FileNameField field(context.document.current_file_name);
  for (;;) {
    const auto name = field.edit(context);
    if (!name) return CommandEnd::common_exit;
    blank_message_row(context);

    // The drive has to be readable, not writable: a file loads from a folder or a disc that
    // cannot be written.
    auto file = read_definition_file(context, *name);
    // Tested before file_exists, so that a drive that is not ready is not reported as a missing
    // file.
    if (file.status == platform::DiskStatus::not_ready) {
      show_message_and_wait(context, not_ready_message, not_ready_column, attributes.error);
      continue;
    }
    // The existence check separates a missing file, which leads to a question, from one that is
    // there but failed to read.
    if (!console::file_exists(context.machine, *name)) {
      if (answered_yes(context, missing_file_question)) continue;
      return CommandEnd::common_exit;
    }
    if (file.status != platform::DiskStatus::ok) {
      // There is no wait here: the message stays on its row while the name is edited, and is
      // blanked once the field accepts an entry.
      show_message(context, unreadable_message, unreadable_column, attributes.error);
      continue;
    }
    take_into_buffer(context, *name, std::move(file));
    return CommandEnd::common_exit;
  }
}

}  // namespace editor::commands
