#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/terminal/rendition.h"
#include "platform/video.h"

namespace terminal {

// What the terminal should show: page 0's cells, the cursor and the colour mode.
struct Frame {
  const platform::Video::Page& cells;
  platform::CursorPosition cursor;
  platform::CursorShape shape;
  ColourMode colours = ColourMode::ansi16;
};

// Turns frames into the bytes that bring the terminal from the last frame sent to the new
// one: only changed cells, cursor moves chosen by cost, SGR only where the look changes.
// No content byte ever reaches the terminal as a control character.
class ScreenRenderer {
 public:
  // Bytes that show the frame; the renderer then takes them as sent.
  std::string render(const Frame& frame);
  // The terminal's content is unknown (start, resize, resume): the next frame clears the
  // screen and paints everything.
  void invalidate() { painted_ = false; }

 private:
  struct Position {
    int row = 0;  // 0 when unknown
    int column = 0;
  };

  void paint_row(std::string& out, const Frame& frame, int row, bool everything);
  void move_to(std::string& out, const Frame& frame, int row, int column);
  std::string horizontal_move(const Frame& frame, int row, int column) const;
  void write_cell(std::string& out, const Frame& frame, int row, int column);
  void show_cursor(std::string& out, const Frame& frame);

  bool painted_ = false;
  ColourMode mode_ = ColourMode::ansi16;
  platform::Video::Page shown_{};
  std::optional<Rendition> pen_;
  Position at_;
  std::optional<bool> cursor_visible_;  // as last sent; empty when unknown
  std::optional<bool> cursor_block_;
};

// The terminal cursor for a PC cursor shape: hidden, a block (insert) or an underline.
bool cursor_is_block(platform::CursorShape shape);

}  // namespace terminal
