#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/rendition.h"
#include "platform/terminal/shift_finder.h"
#include "platform/video.h"

namespace terminal {

// What the terminal should show: page 0's cells, the cursor and the colour mode.
struct Frame {
  const platform::Video::Page& cells;
  platform::CursorPosition cursor;
  platform::CursorShape shape;
  ColourMode colours = ColourMode::ansi16;
};

// What the terminal does beyond the xterm sequences every terminal has.
struct TerminalFeatures {
  // Mode 2026: the terminal shows a frame sent between its set and reset whole.
  bool synchronized_output = false;
  // Cells uncovered by an erase, insert or delete take the pen's background, as in xterm
  // (back colour erase); without it they take the terminal's default colours.
  bool back_colour_erase = true;
};

// Turns frames into the bytes that bring the terminal from the last frame sent to the new
// one: rows that moved are moved with a scroll region and insert or delete line, characters
// that moved within a row with insert or delete character, and then only the cells still
// different are written, in an order that needs few SGR changes and cheap cursor moves.
// A frame of many cells (many rows, or rows moved) is one synchronized update where the
// terminal has them, and is drawn with the cursor hidden where it has not. No content byte ever
// reaches the terminal as a control character. The output buffer is reused from frame to frame.
class ScreenRenderer {
 public:
  explicit ScreenRenderer(TerminalFeatures features = {}) : features_(features) {}

  // Bytes that show the frame; the renderer then takes them as sent. They stay valid until
  // the next call.
  const std::string& render(const Frame& frame);
  // The terminal's content is unknown (start, resize, resume): the next frame clears the
  // screen and paints everything.
  void invalidate() { painted_ = false; }
  void set_features(TerminalFeatures features) {
    features_ = features;
    mode_.reset();
  }
  // How many of the screen's rows the terminal shows, from the top: all 25, or 24 on a terminal
  // of 24 rows (the bottom row is then never drawn). A change repaints everything.
  void set_shown_rows(int shown_rows);
  int shown_rows() const { return shown_rows_; }

 private:
  static constexpr int rows = platform::Video::rows;
  static constexpr int columns = platform::Video::columns;

  struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
  };
  // Something to send: the character moves of a row, or a run of its cells to write.
  struct Step {
    int row = 0;
    int first = 0, last = 0;  // columns of a run; for character moves, the first move's
    bool moves = false;       // the character moves, which come before the row's runs
    bool done = false;
  };

  void use_mode(ColourMode mode);
  void take_frame(const platform::Video::Page& cells);
  void start_full_paint();
  void move_rows();
  int row_move_cost(const RowMove& move) const;
  void send_row_move(const RowMove& move);
  void plan_row(int row);
  void add_runs(int row);
  void send_steps();
  int step_cost(const Step& step) const;
  void send(Step& step);
  void send_character_moves(int row);
  void write_run(int row, int first, int last);
  // How many blanks from `first` on are cheaper to erase than to write (0: none).
  int erasable_blanks(int row, int first, int last) const;
  void erase_characters(int row, int first, int count);
  void set_pen(std::uint8_t attribute);
  void move_to(CursorAt to);
  void show_cursor(const Frame& frame);
  std::optional<std::uint8_t> erasable_pen() const;
  platform::Cell& shown(int row, int column) {
    return shown_[platform::Video::index_of(row, column)];
  }
  const platform::Cell& wanted(int row, int column) const {
    return wanted_[platform::Video::index_of(row, column)];
  }

  TerminalFeatures features_;
  int shown_rows_ = rows;
  bool painted_ = false;
  std::optional<ColourMode> mode_;
  // Per attribute byte in this mode: its look, the first attribute that looks the same, and
  // whether a pen with its look erases to a known blank.
  std::array<Rendition, 256> looks_{};
  std::array<std::uint8_t, 256> canonical_{};
  Erasable erasable_;
  std::optional<std::uint8_t> default_look_attribute_;
  std::array<Glyph, 256> glyphs_{};

  // The frame as the program drew it, and in canonical cells; the terminal's screen, in
  // canonical cells, with unknown_cell where the terminal's content is not known.
  platform::Video::Page taken_{};
  platform::Video::Page wanted_{};
  platform::Video::Page shown_{};
  std::array<RowEdit, rows> row_edits_{};
  std::array<bool, rows> row_moves_pending_{};
  std::vector<Step> steps_;

  std::string out_;
  std::optional<Rendition> pen_;               // the terminal's pen; empty when unknown
  std::optional<std::uint8_t> pen_attribute_;  // the canonical attribute it shows, if one does
  CursorAt at_;
  int cells_written_ = 0;
  std::bitset<rows> rows_written_;
  bool rows_moved_ = false;
  std::optional<bool> cursor_visible_;  // as last sent; empty when unknown
  std::optional<bool> cursor_block_;
};

// The terminal cursor for a PC cursor shape: hidden, a block (insert) or an underline.
bool cursor_is_block(platform::CursorShape shape);

}  // namespace terminal
