#include "editor/editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/cursor.h"
#include "console/line_list.h"
#include "console/screen.h"
#include "console/services.h"
#include "editor/command_tail.h"
#include "editor/editing_keys.h"
#include "editor/frame_and_view.h"
#include "editor/lower_panel.h"
#include "editor/pasted_text.h"
#include "editor/window_view.h"
#include "editor/word_wrap.h"

namespace editor {

namespace {

constexpr int lowest_window_height = 3;
constexpr int lowest_window_width = 11;

// Keys that run on into one undo step while the same kind follows: typed characters, and
// Backspace and Del. Any other key ends the step before it.
enum class RunKind { other, typing, erasing };

RunKind run_kind(console::Key key) {
  if (key.printable()) return RunKind::typing;
  if (key.is_character(console::ascii::backspace) || key.is(console::scan::del))
    return RunKind::erasing;
  return RunKind::other;
}

}  // namespace

Editor::Editor(platform::Machine& m, std::string_view command_tail, CommandTable commands)
    : m_(m), commands_(std::move(commands)) {
  m_.keyboard.take_pastes_whole(true);
  console::locate(m_, 1, 1);
  pass_.command_line_name = command_line_name(command_tail);
}

Outcome Editor::run() {
  try {
    for (;;) {
      if (const auto outcome = run_pass()) return *outcome;
      pass_.entry_mode = EntryMode::after_command;
    }
  } catch (const platform::Interrupted& interrupted) {
    if (language::keeps_emergency_copy(interrupted))
      emergency_copy_ = save_emergency_copy(m_.disk, document_);
    throw;
  }
}

std::optional<Outcome> Editor::run_pass() {
  enter_pass();
  EditingKeys keys(m_, document_, layout_, modes_, pass_.bar_message);
  BlockKeys blocks(m_, document_, layout_, modes_, pass_.bar_message, pass_.selection);
  CommandContext context{m_, document_, layout_, modes_, pass_.bar_message, pass_.last_help_topic};
  RunKind last_run = RunKind::other;
  for (;;) {
    show_view(m_, layout_, modes_, document_.text);
    blocks.show_highlight();
    const auto stroke = console::read_key(m_);
    pass_.bar_message.take_down(m_, modes_.attributes);
    const auto run = run_kind(console::Key(stroke));
    if (run == RunKind::other || run != last_run) history_.close_step(document_, cursor_place());
    last_run = run;
    const auto key = blocks.handle(console::Key(stroke), console::shift_down(stroke));
    if (!key) continue;
    if (key->is_character(console::ascii::ctrl_z)) {
      undo();
      continue;
    }
    if (key->is_character(console::ascii::ctrl_r)) {
      redo();
      continue;
    }
    if (*key == console::Key(platform::paste_keystroke)) {
      if (const auto text = m_.keyboard.take_paste()) paste(*text);
      continue;
    }
    const Command* command = commands_.find(*key);
    if (command == nullptr) {
      keys.handle(*key);
      continue;
    }
    switch ((*command)(context)) {
      case CommandEnd::back_to_editing:
        // A command's fields set cursor shapes of their own.
        set_editing_cursor(m_, layout_.display, modes_.insert_mode);
        break;
      case CommandEnd::common_exit:
        common_exit();
        return std::nullopt;
      case CommandEnd::end_program:
        return Outcome::quit;
      case CommandEnd::hand_off:
        return Outcome::hand_off;
    }
  }
}

void Editor::common_exit() {
  console::show_cursor(m_);
  clear_lower_panel(m_, modes_.attributes);
}

CursorPlace Editor::cursor_place() const {
  return {layout_.view.cursor_line, layout_.view.cursor_column};
}

void Editor::undo() {
  if (const auto place = history_.undo(document_)) go_to_change(*place);
}

void Editor::redo() {
  if (const auto place = history_.redo(document_)) go_to_change(*place);
}

void Editor::go_to_change(CursorPlace place) {
  auto& v = layout_.view;
  v.cursor_line = std::clamp(place.line, 1, max_lines);
  v.cursor_column = std::max(place.column, 1);
  bring_cursor_into_view();
  // The frame shows the file name, which a Load's undo brings back.
  reset_frame_and_view(m_, layout_, modes_, document_.current_file_name);
}

void Editor::bring_cursor_into_view() {
  auto& v = layout_.view;
  const int height = layout_.window.height;
  if (v.cursor_line < v.top_line || v.cursor_line > v.top_line + height - 1)
    v.top_line = std::clamp(v.cursor_line - height / 2, 1, max_lines - height + 1);
  keep_cursor_column_in_window(layout_.window, v);
  v.repaint = true;
}

void Editor::paste(std::string_view text) {
  const auto pasted = pasted_lines(text, modes_.tab_width);
  auto& v = layout_.view;
  const auto end = insert_pasted_lines(document_.text, v, pasted.lines, modes_.line_end_mark,
                                       longest_typed_line);
  if (end != PasteEnd::pasted) {
    pass_.bar_message.show(
        m_,
        end == PasteEnd::line_too_long ? paste_line_too_long_message : paste_past_last_line_message,
        modes_.attributes);
    return;
  }
  document_.modified = true;
  if (modes_.wrapping()) rewrap_all(document_.text, v, wrap_geometry(layout_, modes_.wrap_column));
  bring_cursor_into_view();
  if (pasted.characters_left_out)
    pass_.bar_message.show(m_, paste_characters_left_out_message, modes_.attributes);
}

void Editor::enter_pass() {
  auto& window = layout_.window;
  std::optional<std::string> load_message;
  if (pass_.entry_mode == EntryMode::first_pass) load_message = start_up_message();
  window.height = 8;
  if (read_settings() && !load_message) load_message = std::string(damaged_settings_message);
  modes_.line_end_mark = modes_.wrapping() ? std::string(1, line_end_mark) : std::string();
  modes_.tab_width = 5;
  if (pass_.entry_mode < EntryMode::after_command) set_up_window();

  auto& text = document_.text;
  text.last_line = console::last_nonempty_line(text.lines, max_lines);
  if (modes_.wrapping()) rewrap_all(text, layout_.view, wrap_geometry(layout_, modes_.wrap_column));
  reset_frame_and_view(m_, layout_, modes_, document_.current_file_name);
  console::clear_box(m_, window.top_row, window.left_column, window.bottom_row(),
                     window.right_column(), modes_.text_attribute);
  set_editing_cursor(m_, layout_.display, modes_.insert_mode);
  if (load_message) pass_.bar_message.show(m_, *load_message, modes_.attributes);
  pass_.bar_message.show_pending(m_, modes_.attributes);
}

std::optional<std::string> Editor::start_up_message() {
  // The load runs in either case, so the file is in the document even when the notice takes the
  // place of its message.
  auto load_message = load_command_line_file();
  // The copy is the one thing that holds the user's work; what the load says can wait.
  if (auto notice = emergency_copy_notice(m_.disk, pass_.command_line_name)) return notice;
  return load_message;
}

std::optional<std::string> Editor::load_command_line_file() {
  const auto load = editor::load_command_line_file(m_, pass_.command_line_name, document_.text);
  if (load.loaded) {
    document_.current_file_name = load.current_file_name;
    document_.truncated_load = load.truncated;
  }
  return startup_message(load);
}

bool Editor::read_settings() {
  auto& s = modes_;
  s.settings = SettingsTexts{};
  s.colour = false;
  const auto file = editor::read_settings(m_);
  if (file) {
    s.settings = file->texts;
    s.wrap_column = wrap_column_from(s.settings.wrap_column);
    s.colour = file->colour;
  }
  s.attributes = attributes_for(s.colour);
  s.text_attribute = s.attributes.text;
  return file && file->damaged;
}

void Editor::set_up_window() {
  auto& window = layout_.window;
  layout_.display = detect_display(m_);
  window.top_row = 2;
  window.left_column = 2;
  const auto cursor = m_.video.cursor();
  const int frame_rows = window.frame ? 2 : 0;
  // The room is counted from the cursor's position. At row 1, column 1 with a frame, the height is
  // at most screen_rows - 2 and the width at most 81 - 1 - 2 = 78. The upper limit is applied
  // last, so it wins over the lowest size.
  window.height = std::min(std::max(window.height, lowest_window_height),
                           layout_.display.screen_rows - cursor.row + 1 - frame_rows);
  window.width =
      std::min(std::max(window.width, lowest_window_width), 81 - cursor.column - frame_rows);
  modes_.insert_mode = false;
  layout_.view = View{};
  document_.block = BlockBuffer{};
}

}  // namespace editor
