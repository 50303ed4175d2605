#pragma once

#include <string>
#include <string_view>
#include <vector>

// A small model of a VT terminal, enough to replay what the renderer sends and read the
// screen back. Anything it does not know (an unexpected control character, an unknown
// sequence) is recorded as an error, so tests can insist that nothing slipped through.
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

  TerminalModel(int rows = 25, int columns = 80);

  void feed(std::string_view bytes);

  const Cell& at(int row, int column) const;  // 1-based
  std::u32string row_text(int row) const;
  int cursor_row() const { return row_; }
  int cursor_column() const { return column_; }
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_style() const { return cursor_style_; }  // DECSCUSR parameter, 0 unset
  bool alternate_screen() const { return alternate_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void print(char32_t glyph);
  void control_sequence(std::string_view params, std::string_view intermediates, char final_byte);
  void select_graphic_rendition(std::string_view params);
  void error(std::string what) { errors_.push_back(std::move(what)); }

  int rows_, columns_;
  std::vector<Cell> cells_;
  int row_ = 1, column_ = 1;
  Look pen_;
  bool cursor_visible_ = true;
  int cursor_style_ = 0;
  bool alternate_ = false;
  bool autowrap_ = true;
  std::string pending_;  // an unfinished sequence or UTF-8 character
  std::vector<std::string> errors_;
};
