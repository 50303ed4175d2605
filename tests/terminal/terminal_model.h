#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

// A small model of a VT terminal, enough to replay what the renderer sends and read the
// screen back. Anything it does not know (an unexpected control character, an unknown
// sequence, a line feed or reverse index that would scroll) is recorded as an error, so tests
// can insist that nothing slipped through. Erased cells take the pen's background, as in
// xterm, or the default look on a terminal without back colour erase.
class TerminalModel {
 public:
  struct Look {
    std::string foreground = "default";  // "default", "ansi:<SGR code>" or "rgb:r,g,b"
    std::string background = "default";
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  struct Cell {
    char32_t glyph = U' ';
    Look look;
  };

  explicit TerminalModel(int rows = 25, int columns = 80, bool back_colour_erase = true);

  void feed(std::string_view bytes);

  const Cell& at(int row, int column) const;  // 1-based
  std::u32string row_text(int row) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }  // DECSCUSR parameter, 0 unset
  bool alternate_screen() const { return alternate_; }
  // Synchronized updates (mode 2026) begun, and whether one is open now.
  int synchronized_updates() const { return synchronized_updates_; }
  bool in_synchronized_update() const { return synchronized_; }
  const std::vector<std::string>& errors() const { return errors_; }
  // The input modes a program can turn on (the private modes of mouse reporting, focus
  // reporting, bracketed paste and cursor keys by number; the application keypad as
  // keypad_mode) that are on now.
  static constexpr int keypad_mode = -1;
  const std::set<int>& input_modes_on() const { return input_modes_; }

 private:
  static bool is_input_mode(int mode);
  void set_mode(int mode, bool on) {
    if (on)
      input_modes_.insert(mode);
    else
      input_modes_.erase(mode);
  }
  void print(char32_t glyph);
  void control_sequence(std::string_view params, std::string_view intermediates, char final_byte);
  void select_graphic_rendition(std::string_view params);
  void set_margins(const std::vector<int>& n);
  // Rows from the cursor's to the bottom margin move down (insert) or up (delete).
  void insert_lines(int count);
  void delete_lines(int count);
  void insert_characters(int count);
  void delete_characters(int count);
  void reverse_index();
  Cell erased() const;
  Cell& cell(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
  }
  void error(std::string what) { errors_.push_back(std::move(what)); }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 1, column_ = 1;
  Look pen_;
  bool cursor_visible_ = true;
  int cursor_style_ = 0;
  bool alternate_ = false;
  bool autowrap_ = true;
  bool back_colour_erase_;
  int top_margin_ = 1, bottom_margin_;
  bool synchronized_ = false;
  int synchronized_updates_ = 0;
  std::set<int> input_modes_;
  std::string pending_;  // an unfinished sequence or UTF-8 character
  std::vector<std::string> errors_;
};
