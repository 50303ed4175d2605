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
#include "editor/lower_panel.h"
#include "editor/word_wrap.h"

namespace editor {

namespace {

constexpr int first_pass = 0;
constexpr int after_command = 2;
constexpr int lowest_window_height = 3;
constexpr int lowest_window_width = 11;

}  // namespace

CommandEnd run_built_in_command(Editor&, std::uint8_t scan_code) {
  return scan_code == scan::f6 ? CommandEnd::end_program : CommandEnd::back_to_editing;
}

Editor::Editor(platform::Machine& m, std::string_view command_tail, CommandRunner commands)
    : m_(m), commands_(std::move(commands)) {
  console::locate(m_, 1, 1);
  state_.command_line_name = command_line_name(command_tail);
}

void Editor::run() {
  while (run_pass() == PassEnd::next_pass) state_.entry_mode = after_command;
}

PassEnd Editor::run_pass() {
  enter_pass();
  EditingKeys keys(m_, state_);
  for (;;) {
    display_step();
    const auto key = console::key_text(console::read_key(m_));
    if (state_.bar_message_shown) {
      draw_command_bar(m_, state_.attributes);
      state_.bar_message_shown = false;
    }
    const bool extended = key.size() == 2 && key[0] == '\0';
    const auto scan_code = static_cast<std::uint8_t>(extended ? key[1] : 0);
    if (!extended || !is_command_key(scan_code)) {
      keys.handle(key);
      continue;
    }
    switch (commands_(*this, scan_code)) {
      case CommandEnd::back_to_editing:
        break;
      case CommandEnd::common_exit:
        common_exit();
        return PassEnd::next_pass;
      case CommandEnd::end_program:
        return PassEnd::end_program;
    }
  }
}

void Editor::common_exit() {
  console::show_cursor(m_);
  clear_lower_panel(m_, state_.attributes);
}

void Editor::enter_pass() {
  auto& s = state_;
  std::optional<std::string> load_message;
  if (s.entry_mode == first_pass) load_message = load_command_line_file();
  s.window_height = 8;
  read_settings();
  s.line_end_mark = s.wrapping() ? std::string(1, line_end_mark) : std::string();
  s.tab_width = 5;
  if (s.entry_mode < after_command) set_up_window();

  s.text.last_line = console::last_nonempty_line(s.text.lines, max_lines);
  if (s.wrapping()) rewrap_all(s.text, s.view, s.wrap_geometry());
  reset_frame_and_view();
  console::clear_box(m_, s.window_top_row, s.window_left_column, s.window().bottom_row(),
                     s.window().right_column(), s.text_attribute);
  set_editing_cursor(m_, s.display, s.insert_mode);
  if (load_message) {
    show_bar_message(m_, *load_message, s.attributes);
    s.bar_message_shown = true;
  }
}

std::optional<std::string> Editor::load_command_line_file() {
  auto& s = state_;
  const auto load = editor::load_command_line_file(m_, s.command_line_name, s.text);
  if (load.loaded) {
    s.current_file_name = load.current_file_name;
    s.truncated_load = load.truncated;
  }
  return startup_message(load);
}

void Editor::read_settings() {
  auto& s = state_;
  s.attributes = monochrome_attributes();
  s.settings = SettingsTexts{};
  if (const auto file = editor::read_settings(m_)) {
    s.settings = file->texts;
    s.wrap_column = wrap_column_from(s.settings.wrap_column);
    s.attributes = attributes_for(file->colour);
  }
  s.text_attribute = s.attributes.text;
}

void Editor::set_up_window() {
  auto& s = state_;
  s.display = detect_display(m_);
  s.window_top_row = 2;
  s.window_left_column = 2;
  const auto cursor = m_.video.cursor();
  const int frame_rows = s.frame ? 2 : 0;
  s.window_height = std::min(std::max(s.window_height, lowest_window_height),
                             s.display.screen_rows - cursor.row + 1 - frame_rows);
  s.window_width =
      std::min(std::max(s.window_width, lowest_window_width), 81 - cursor.column - frame_rows);
  s.insert_mode = false;
  s.view = View{};
  s.block = BlockBuffer{};
}

void Editor::reset_frame_and_view() {
  auto& s = state_;
  if (s.frame) {
    draw_window_frame(m_, s.window(), {frame_attribute(s.text_attribute), s.attributes.bar},
                      s.current_file_name);
  }
  auto& v = s.view;
  v.cursor_line = std::min(v.cursor_line, v.top_line + s.window_height - 1);
  v.cursor_column = std::min(v.cursor_column, v.left_column + s.window_width - 1);
  s.marks.line_shown.reset();
  s.marks.column_shown.reset();
  s.marks.vertical_thumb_drawn = 0;
  s.marks.horizontal_thumb_drawn = 0;
  v.repaint = true;
  draw_header_text(m_, s.attributes);
}

void Editor::display_step() {
  auto& s = state_;
  auto& v = s.view;
  const auto window = s.window();
  if (s.frame) {
    if (s.marks.line_shown != v.cursor_line || v.repaint)
      update_line_number(m_, window, s.marks, v.cursor_line, s.text.last_line, s.attributes.status);
    if (s.marks.column_shown != v.cursor_column || v.repaint)
      update_column_number(m_, window, s.marks, v.cursor_column, s.wrap_column,
                           s.attributes.status);
    if (s.marks.left_column_marked != v.left_column)
      mark_left_column(m_, window, s.marks, v.left_column);
  }
  if (v.repaint) {
    repaint_window(m_, window, s.text, v, s.text_attribute);
    v.repaint = false;
  }
  const auto position = cursor_screen_position(window, v);
  console::locate(m_, position.row, position.column);
  console::show_cursor(m_);
}

}  // namespace editor
