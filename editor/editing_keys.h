#pragma once

#include <cstdint>
#include <string_view>

#include "console/key.h"
#include "editor/document.h"
#include "editor/layout.h"
#include "editor/lower_panel.h"
#include "editor/modes.h"
#include "language/line_form.h"
#include "platform/machine.h"

namespace editor {

inline constexpr int longest_typed_line = language::longest_line;
inline constexpr int rightmost_cursor_column = 255;

inline constexpr std::string_view buffer_full_message =
    " The text holds 2000 lines: no line can be added.";
// Files are code page 437 text, which has no euro sign, no CJK and much else that a terminal
// can type.
inline constexpr std::string_view not_in_code_page_message =
    " That character is not in code page 437, the files' character set: not typed";

// The editing keys: cursor motion, typing, deleting, splitting and joining lines. Each key
// changes the text and the view and draws what it changes on the screen at once (a line, a
// one-line scroll) or leaves the rest to the edit loop through the repaint flag.
class EditingKeys {
 public:
  EditingKeys(platform::Machine& m, Document& document, Layout& layout, Modes& modes,
              BarMessage& bar_message)
      : m_(m), doc_(document), layout_(layout), modes_(modes), bar_message_(bar_message) {}

  // One key read while editing; command keys are not handled here.
  void handle(console::Key key);

 private:
  using Action = void (EditingKeys::*)();
  // An editing key: an extended key told by its scan code, or a key told by its ASCII code.
  struct Binding {
    bool extended;
    std::uint8_t code;
    Action action;
  };
  // The binding of a key; nothing for a key that is not an editing key (a typed character
  // included).
  static const Binding* binding_for(console::Key key);

  void type_character(char c);
  void backspace();
  void tab();
  void enter();
  void insert_line();
  // Ctrl+Y: the line goes, and into the block buffer; Alt+L: the block buffer keeps its text.
  void delete_line_to_block_buffer();
  void delete_line();
  void remove_cursor_line(bool into_block_buffer);

  void cursor_up();
  void cursor_down();
  void cursor_left();
  void cursor_right();
  void word_left();
  void word_right();
  void home();
  void end();
  void top_of_window();
  void bottom_of_window();
  void page_up();
  void page_down();
  void start_of_text();
  void last_line();
  void switch_insert_mode();
  void delete_character();
  void back_tab();
  // A character the terminal typed that code page 437 cannot hold: said on row 24, not typed.
  void refuse_character_not_in_code_page();

  std::string& cursor_line_text();
  int cursor_line_length();
  bool line_has_room_below() const;
  void refuse_full_buffer();
  void repaint_line();
  void wrap_forward();
  void pull_up(int from);
  // One column left, the window following when the cursor leaves it.
  void step_left();
  // Brings the left column back so that the cursor column is in the window.
  void keep_cursor_column_visible();

  platform::Machine& m_;
  Document& doc_;
  Layout& layout_;
  Modes& modes_;
  BarMessage& bar_message_;
};

}  // namespace editor
