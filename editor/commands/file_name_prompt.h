#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "editor/commands/command.h"

// The dialogue Load and Save hold in the lower panel: their hint rows, the file name field,
// and row 24 for the checks' messages and the questions answered with a typed line.
namespace editor::commands {

inline constexpr std::string_view confirm_or_abort_hint =
    "Press ENTER to confirm entry        Press ESC to abort entry";

struct PanelText {
  int row;
  std::string_view text;
};

// Blanks rows 11 to 24 and writes the texts from column 10, in the text attribute.
void open_file_name_panel(CommandContext& context, std::span<const PanelText> texts);

// The 30-character name field at row 21, column 35, in upper case.
class FileNameField {
 public:
  // Preset with a name; one longer than the field shows its first 30 characters, and an
  // entry left as it was shown still means the whole name.
  explicit FileNameField(std::string_view preset);

  // Edits the field until the entry, without the blanks at its ends, has the form of a file
  // name (each refused entry gets "Not a valid file name format" on row 24) and gives that
  // name; nothing when the user gives up with Esc.
  std::optional<std::string> edit(CommandContext& context);

 private:
  std::string shown_;         // the field's characters as they stand
  std::string preset_;        // the whole name the field was preset with
  std::string preset_shown_;  // the field as the preset showed it
};

// Row 24 blanked in the text attribute.
void blank_message_row(CommandContext& context);
// Row 24 blanked and the message written from the column in the attribute.
void show_message(CommandContext& context, std::string_view message, int column, int attribute);
// A question on row 24 from column 10, answered by a typed line: true only for Y alone, in
// either case.
bool answered_yes(CommandContext& context, std::string_view question);
// As show_message, then waits with the cursor behind the message for a line typed and ended
// with Enter; the line itself is not used.
void show_message_and_wait(CommandContext& context, std::string_view message, int column,
                           int attribute);

}  // namespace editor::commands
